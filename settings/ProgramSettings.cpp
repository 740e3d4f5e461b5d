#include "settings/ProgramSettings.h"

#include "settings/SettingsFile.h"

#include <QFileInfo>

ProgramSettings ProgramSettings::Read(const QString& path) {
    ProgramSettings settings;
    settings.proxy = ReadSettingFrom(path, u"proxy"_qs, QString());
    settings.sites = ReadSettingFrom(path, u"sites"_qs, QString());
    settings.zoom = ReadSettingFrom(path, u"zoom"_qs, QString());
    settings.counter = ReadSettingFrom(path, u"counter"_qs, QString()).trimmed() == u"1";
    settings.firstAddress = ReadSettingFrom(path, u"u"_qs, QString());
    settings.folder = QFileInfo(path).absolutePath();
    return settings;
}
