// The keys of the settings, declared once: each one's name, where it may be set, its type, the
// value the program uses when it is absent, the values it takes, its check (the message a user
// sees) and one line of help. The program's reading of dat.ini, the organisation's policy
// files, corvella-ini's check, set and help, and the README's table all come from this table.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The section every key of dat.ini is read from.
inline constexpr QStringView SettingsSection = u"config";

// Where a key may be set.
enum class SettingScope {
    Window,       // dat.ini only: the window's own design, read as the window is made
    Deployment,   // dat.ini, and the organisation's policy files
    Organisation, // the organisation's policy files only
};

struct SettingKey {
    QString name;
    SettingScope scope;
    QString type;     // what its value is, for help texts ("0 or 1", "host names")
    QString fallback; // the value used when the key is absent (shown by help and check)
    // Why `value` (decoded text) is not one the key takes; empty when it is one. Absent and
    // empty values are always taken.
    QString (*problem)(const QString& value);
    QString meaning; // what it sets, one line
};

// Every key, in the order the program reads them.
const QList<SettingKey>& SettingKeyTable();
// The key named `name`; nullptr for a name that is no key.
const SettingKey* FindSettingKey(const QString& name);
// The names of the keys a deployment's dat.ini may hold, in the table's order.
const QStringList& SettingKeys();
// The value the program uses when a key is absent; empty for a key it does not read.
QString SettingDefault(const QString& key);
// Why `value` is not one `key` takes; empty when it is, or when `key` is no key.
QString SettingProblem(const QString& key, const QString& value);
// Whether a value with a problem is still taken in part: a list of host or scheme names loses
// only the entries that are none.
bool TakenInPart(const SettingKey& key);
