/*
 * Finds the settings file and turns its stored values into display text. One key is looked up
 * through TIniFile, the whole table in a single read of the file, and both end in DecodeSetting.
 * An absent key gives the fallback in the first case, no entry in the second.
 */
#include "settings/SettingsFile.h"

#include "platform/core/AnsiCodePage.h"
#include "platform/core/IniFile.h"
#include "platform/start/DeploymentFolder.h"
#include "settings/Base64.h"
#include "settings/SettingKeys.h"

#include <QCoreApplication>
#include <QFile>

QString SettingsFilePath() {
    // The folder of the path the program was started by, whatever the current directory is.
    QString folder = DeploymentFolder::OfThisStart().folder;
    // applicationDirPath() needs an application object, so this fallback waits for one.
    if (folder.isEmpty() && QCoreApplication::instance())
        folder = QCoreApplication::applicationDirPath();
    return folder + QStringLiteral("/dat.ini");
}

QString DecodeSetting(const QString& stored, unsigned codePage, bool* garbled) {
    return Base64DecodeText(DisplayToAnsi(stored, codePage).bytes, codePage, garbled);
}

QString ReadSettingFrom(const QString& fileName, const QString& key, const QString& fallback) {
    const auto value = TIniFile(fileName).ReadValue(SettingsSection.toString(), key);
    if (!value)
        return fallback;
    return DecodeSetting(*value, AnsiCodePage());
}

QMap<QString, QString> ReadSettingsFrom(const QString& fileName) {
    QMap<QString, QString> values;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return values;
    const QByteArray content = file.readAll();
    // readAll() returns what it got before an error; without this check a partly read file would
    // pass for one with fewer keys.
    if (file.error() != QFileDevice::NoError)
        return values;
    const unsigned codePage = AnsiCodePage();
    const IniSectionValues section(IniFileText(content, codePage), SettingsSection.toString());
    for (const SettingKey& key : SettingKeyTable())
        if (const auto stored = section.Value(key.name))
            values.insert(key.name, DecodeSetting(*stored, codePage));
    return values;
}
