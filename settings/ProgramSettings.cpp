#include "settings/ProgramSettings.h"

#include "platform/start/StringLiterals.h"
#include "settings/SessionSetting.h"
#include "settings/SettingsFile.h"

#include <QFileInfo>

ProgramSettings ProgramSettings::Read(const QString& path) {
    ProgramSettings settings;
    settings.proxy = ReadSettingFrom(path, u"proxy"_s, QString());
    settings.sites = ReadSettingFrom(path, u"sites"_s, QString());
    settings.zoom = ReadSettingFrom(path, u"zoom"_s, QString());
    settings.counter = ReadSettingFrom(path, u"counter"_s, QString()).trimmed() == u"1";
    settings.keepSessions = SessionSetting::Keeps(ReadSettingFrom(path, u"session"_s, QString()));
    settings.negotiate = ReadSettingFrom(path, u"negotiate"_s, QString());
    settings.agent = ReadSettingFrom(path, u"agent"_s, QString());
    settings.colors = ReadSettingFrom(path, u"colors"_s, QString()).trimmed().toLower();
    settings.passwords = ReadSettingFrom(path, u"passwords"_s, QString()).trimmed() != u"0";
    settings.firstAddress = ReadSettingFrom(path, u"u"_s, QString());
    settings.folder = QFileInfo(path).absolutePath();
    return settings;
}
