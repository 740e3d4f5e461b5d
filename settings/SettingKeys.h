// The keys of the settings file, what each one sets, and the value the program uses when it
// is absent. The one table of them: the program, its tools and their help text read it here.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The section every key is read from.
inline constexpr QStringView SettingsSection = u"config";

struct SettingKey {
    QString name;
    QString fallback; // the value used when the key is absent
    QString meaning;  // what it sets, for help texts
};

// Every key, in the order the program reads them.
const QList<SettingKey>& SettingKeyTable();
// Their names, in the same order.
const QStringList& SettingKeys();
// The value the program uses when a key is absent; empty for a key it does not read.
QString SettingDefault(const QString& key);
