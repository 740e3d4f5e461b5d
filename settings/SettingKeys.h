// The keys of the settings, each declared once, in one row of the table (SettingKeys.cpp): its
// name, where it may be set, the member of ProgramSettings it fills, its parser, its one
// default and its help. The program's reading of dat.ini and of the organisation's policy
// files, the values that hold (EffectiveSettings.h), the typed values (ProgramSettings.h),
// corvella-ini's check, set, keys and help, and the README's table all come from the rows.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

struct ProgramSettings;

// The section every key of dat.ini is read from.
inline constexpr QStringView SettingsSection = u"config";

// Where a key may be set.
enum class SettingScope {
    Window,       // dat.ini only: the window's own design, read as the window is made
    Deployment,   // dat.ini, and the organisation's policy files
    Organisation, // the organisation's policy files only
};

// The keys of the window's design, which the window reads one by one as it is made
// (TForm3::FormCreate, through ReadSetting): each names its row.
enum class WindowKey { Title, Width, Height, Panel1, Panel2, Panel4, Address };

// What a key's parser makes of a value's text.
struct SettingValue {
    QVariant value;  // the typed value; none when the text is not one the key takes
    QString problem; // why not; with a value, the entries of a list that were left out

    bool Taken() const { return value.isValid(); }
};

struct SettingKey {
    QString name;
    SettingScope scope = SettingScope::Deployment;
    std::optional<WindowKey> window; // for a key of the window's design, which one
    // The key's default: the value used when it is absent, and for a key other than the
    // window's when it is empty too (shown by help and check).
    QString fallback;
    QString type;          // what its value is, for help texts ("0 or 1", "host names")
    QString meaning;       // what it sets, one line
    QVariant defaultValue; // `fallback` as the parser makes it

    // `text` (decoded) as the key's parser makes it; for a key other than the window's, empty
    // text gives the default.
    SettingValue Parse(const QString& text) const;
    // Whether the key fills a member of ProgramSettings; the window's design keys but "u" do
    // not (the window reads them for itself).
    bool HasMember() const { return bool(assign); }
    // Puts a value Parse gave into the key's member.
    void Apply(ProgramSettings& settings, const QVariant& value) const;
    // The key's member in `settings`, as Parse gives it; none for a key without one.
    QVariant Member(const ProgramSettings& settings) const;

    std::function<SettingValue(const QString&)> parse;
    std::function<void(ProgramSettings&, const QVariant&)> assign;
    std::function<QVariant(const ProgramSettings&)> read;
};

// Every key, in the order the program reads them.
const QList<SettingKey>& SettingKeyTable();
// The key named `name`; nullptr for a name that is no key.
const SettingKey* FindSettingKey(const QString& name);
// The row of a key of the window's design.
const SettingKey& WindowSetting(WindowKey key);
// The names of the keys a deployment's dat.ini may hold, in the table's order.
const QStringList& SettingKeys();
// The value the program uses when a key is absent; empty for a name that is no key.
QString SettingDefault(const QString& key);
// Why `value` is not one `key` takes; empty when it is, when it is empty (empty values are
// always taken), or when `key` is no key.
QString SettingProblem(const QString& key, const QString& value);
