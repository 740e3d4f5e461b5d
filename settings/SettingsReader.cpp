#include "settings/Base64.h"
#include "settings/Settings.h"

#include "platform/AnsiCodePage.h"
#include "platform/IniFile.h"

#include <QCoreApplication>

QString SettingsFilePath() {
    // applicationDirPath() comes from /proc/self/exe: the executable's own folder, whatever
    // the current directory is.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/dat.ini");
}

QString ReadSettingFrom(const QString& fileName, const QString& key, const QString& fallback) {
    const auto value = TIniFile(fileName).ReadValue(QStringLiteral("config"), key);
    if (!value)
        return fallback;
    return Base64DecodeText(DisplayToAnsi(*value));
}
