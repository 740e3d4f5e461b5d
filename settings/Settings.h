// The installation's settings: "dat.ini" beside the executable, section "config", every
// value Base64 text of its bytes in the ANSI code page.
#pragma once

#include <QString>

namespace Settings {
// Defaults for keys the file does not have.
inline const QString DefaultTitle = QStringLiteral("Corvella");
inline const QString DefaultWidth = QStringLiteral("838");
inline const QString DefaultHeight = QStringLiteral("580");
inline const QString DefaultP1 = QStringLiteral("Brennholt");
inline const QString DefaultP2 = QStringLiteral("QQ:80431562");
inline const QString DefaultP4 = QStringLiteral("软件开发：Quillmark");
inline const QString DefaultU = QString();
} // namespace Settings

// The folder of the running executable followed by "dat.ini". The current directory plays
// no part.
QString SettingsFilePath();

// Checks that the settings file exists (a directory does not count). When it does not, shows
// the warning "配置文件不存在" and asks the application to end; start-up goes on with the
// defaults. Either way the settings file is opened for reading.
void OpenSettings();

// One setting as display text: `fallback` when the key (or the file) is absent, otherwise the
// value converted to ANSI bytes and Base64-decoded. A present but empty value gives "".
QString ReadSetting(const QString& key, const QString& fallback);

// The same, from any settings file; used by the program's tools.
QString ReadSettingFrom(const QString& fileName, const QString& key, const QString& fallback);
