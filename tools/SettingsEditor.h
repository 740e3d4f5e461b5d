// Writing and checking dat.ini files: values encoded the way the program decodes them.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

struct EncodeResult {
    QByteArray base64;
    QString error; // set when the text cannot be written in the code page, or is not a value
                   // the key takes (a proxy address, host names)
};
// Text in the code page, as standard padded Base64.
EncodeResult EncodeSetting(const QString& key, const QString& text, unsigned codePage);

// Sets `key` in section "config" of an INI file's bytes, keeping every other byte: an existing
// key line keeps its place, a new key goes after the section's last key, and a missing
// section is added at the end.
QByteArray SetIniKey(const QByteArray& content, const QString& key, const QByteArray& value);
// Removes every `key` line of section "config" the program could read (the first, and the
// duplicates that would be read once it is gone); the rest stays byte for byte.
QByteArray RemoveIniKey(const QByteArray& content, const QString& key);

struct SettingReport {
    QString key;
    bool present = false;
    QString raw;     // as stored
    QString decoded; // as the program will see it
    QStringList problems;
};
// What the program will see for each key, and everything wrong with it.
QList<SettingReport> CheckSettings(const QByteArray& content, unsigned codePage);
