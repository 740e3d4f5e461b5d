// The organisation's settings for every deployment of the machine, in files its administrator
// owns: <root>/managed/*.ini are enforced (a deployment's dat.ini cannot change them back) and
// <root>/recommended/*.ini are defaults a deployment's dat.ini may override. The root is
// /etc/corvella. Each file is plain UTF-8 text of "key=value" lines, the keys named as in
// dat.ini (settings/SettingKeys.h: those of the deployments and the organisation's own), the
// values written as text, not Base64; "#" and ";" start comments. Lines before any section hold
// for every deployment; a section "[name]" holds for the deployments whose address has that
// host, or whose folder has that name, and wins over the lines for every deployment. Files are
// read in name order, and a later line wins over an earlier one of the same standing.
//
// Only a file that its owner alone may change, in folders that its owner alone may change,
// counts (the owner: the administrator, root); anything else is one line of the problems and
// left out, and so is a line with an unknown key, a key of the window's design or a value the
// key does not take.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class OrganisationPolicy {
  public:
    // Where the program and its tools read the policies.
    static QString Root();

    struct Value {
        QString text;
        QString file;   // the file it was read from
        QVariant value; // `text` as its key's parser makes it (SettingKeys.h)
    };

    // The policies under `root` that hold for the deployment whose address has `host` and whose
    // folder is named `folderName`. Only files and folders owned by `owner` count. What was
    // left out, and why, goes to `problems`.
    static OrganisationPolicy Read(const QString& root, const QString& host,
                                   const QString& folderName, unsigned owner,
                                   QStringList* problems);

    std::optional<Value> Managed(const QString& key) const;
    std::optional<Value> Recommended(const QString& key) const;
    // The keys it enforces, in the table's order.
    QStringList ManagedKeys() const;

  private:
    QMap<QString, Value> managed_, recommended_;
};
