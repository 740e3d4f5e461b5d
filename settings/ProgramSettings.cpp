#include "settings/ProgramSettings.h"

#include "settings/SessionSetting.h"
#include "settings/SettingsFile.h"

#include <QFileInfo>

ProgramSettings ProgramSettings::Read(const QString& path) {
    ProgramSettings settings;
    settings.proxy = ReadSettingFrom(path, u"proxy"_qs, QString());
    settings.sites = ReadSettingFrom(path, u"sites"_qs, QString());
    settings.zoom = ReadSettingFrom(path, u"zoom"_qs, QString());
    settings.counter = ReadSettingFrom(path, u"counter"_qs, QString()).trimmed() == u"1";
    settings.keepSessions = SessionSetting::Keeps(ReadSettingFrom(path, u"session"_qs, QString()));
    settings.negotiate = ReadSettingFrom(path, u"negotiate"_qs, QString());
    settings.agent = ReadSettingFrom(path, u"agent"_qs, QString());
    settings.colors = ReadSettingFrom(path, u"colors"_qs, QString()).trimmed().toLower();
    settings.sleep = ReadSettingFrom(path, u"sleep"_qs, QString());
    settings.passwords = ReadSettingFrom(path, u"passwords"_qs, QString()).trimmed() != u"0";
    settings.firstAddress = ReadSettingFrom(path, u"u"_qs, QString());
    settings.folder = QFileInfo(path).absolutePath();
    return settings;
}
