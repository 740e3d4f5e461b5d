// Writing and checking dat.ini files: values encoded the way the program decodes them.
#pragma once

#include "settings/EffectiveSettings.h"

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
    bool present = false; // in the deployment's dat.ini
    QString raw;          // as stored there
    QString decoded;      // as the program reads it there (the default when absent)
    QString effective;    // the value that holds, wherever it came from
    SettingSource source = SettingSource::Default;
    QString file; // where the value that holds came from; empty for the default
    QStringList problems;
};
// For each key (those of dat.ini in `content`, at `path`, and the organisation's own): what
// the program will see, where the value that holds comes from under `policy`, and everything
// wrong with dat.ini's value.
QList<SettingReport> CheckSettings(const QByteArray& content, unsigned codePage,
                                   const QString& path = QString(),
                                   const OrganisationPolicy& policy = OrganisationPolicy());
