// The installation's settings file: "dat.ini" in the deployment's folder, section "config", every
// value Base64 text of its bytes in the ANSI code page. The one way from a stored value to
// the text the program shows, for the program and its tools alike.
#pragma once

#include <QMap>
#include <QString>

// The deployment's folder (the folder of the path the program was started by, see
// platform/start/DeploymentFolder.h) followed by "dat.ini". The current directory plays no
// part.
QString SettingsFilePath();

// A stored value as the program sees it: converted to bytes in the code page, then
// Base64-decoded as text in that code page. `garbled` as Base64DecodeText gives it.
QString DecodeSetting(const QString& stored, unsigned codePage, bool* garbled = nullptr);

// One setting of a settings file as display text: `fallback` when the key (or the file) is
// absent, otherwise the decoded value. A present but empty value gives "".
QString ReadSettingFrom(const QString& fileName, const QString& key, const QString& fallback);

// Every key of the table that the settings file `fileName` holds, decoded: the file read once,
// each value as ReadSettingFrom gives it.
QMap<QString, QString> ReadSettingsFrom(const QString& fileName);
