// The settings of this run: the settings file is checked once at start-up and then read key
// by key while the window is created. Nothing is kept open or cached: each key is a new read
// of the whole file, decoded anew (FormCreate reads width and height twice each).
#pragma once

#include "settings/SettingKeys.h"

#include <QString>

// Checks that the settings file exists (a directory does not count). When it does not, shows
// the warning "配置文件不存在" and asks the application to end; start-up goes on with the
// defaults. Either way it then makes the settings-file object, kept for the rest of the run:
// it only records the file's path.
void OpenSettings();

// One setting as display text: `fallback` when the key (or the file) is absent, otherwise the
// value converted to ANSI bytes and Base64-decoded. A present but empty value gives "".
QString ReadSetting(const QString& key, const QString& fallback);
// One key of the window's design as ReadSetting gives it, with the name and the default of
// its row (settings/SettingKeys.h).
QString ReadSetting(WindowKey key);
