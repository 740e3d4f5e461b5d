/*
 * Checks at start-up that the settings file is there, then answers each lookup by handing a path,
 * key and fallback to ReadSettingFrom; the only state shared between calls is settingsFile, which
 * supplies the path.
 */
#include "ui/OpenSettings.h"

#include "platform/core/IniFile.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "settings/SettingsFile.h"

#include <QFileInfo>
#include <memory>

namespace {
// Made once by OpenSettings and kept for the rest of the run; it holds only the path.
std::unique_ptr<TIniFile> settingsFile;
} // namespace

void OpenSettings() {
    const QString path = SettingsFilePath();
    const QFileInfo info(path);
    if (!info.exists() || info.isDir()) {
        MessageBox(nullptr, QStringLiteral("配置文件不存在"), QStringLiteral("警告"),
                   QMessageBox::Warning);
        Application->Terminate();
    }
    settingsFile = std::make_unique<TIniFile>(path);
}

QString ReadSetting(const QString& key, const QString& fallback) {
    // Before OpenSettings has run, settingsFile is null and the path is asked for afresh.
    return ReadSettingFrom(settingsFile ? settingsFile->FileName() : SettingsFilePath(), key,
                           fallback);
}

QString ReadSetting(WindowKey key) {
    const SettingKey& row = WindowSetting(key);
    return ReadSetting(row.name, row.fallback);
}
