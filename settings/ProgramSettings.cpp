#include "settings/ProgramSettings.h"

#include "platform/literals/StringLiterals.h"
#include "platform/network/AddressAllowList.h"
#include "platform/network/NegotiateHosts.h"
#include "platform/network/SchemeList.h"
#include "platform/network/SiteRule.h"
#include "settings/EffectiveSettings.h"
#include "settings/ReleaseSetting.h"
#include "settings/SessionSetting.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsLog.h"
#include "settings/SleepSetting.h"
#include "settings/ZoomSetting.h"

#include <QFileInfo>
#include <QUrl>

ProgramSettings ProgramSettings::From(const QList<EffectiveSetting>& settings,
                                      const QString& folder) {
    ProgramSettings typed;
    typed.folder = folder;
    for (const EffectiveSetting& setting : settings) {
        const QString& key = setting.key;
        const QString& text = setting.text;
        const QString word = text.trimmed().toLower();
        if (setting.source == SettingSource::Managed)
            typed.managed << key;
        if (key == u"proxy")
            typed.proxy = ProxySetting::Parse(text);
        else if (key == u"sites")
            typed.sites = SiteRule::ParseHosts(text);
        else if (key == u"zoom")
            typed.zoom = ZoomSetting::Parse(text).value_or(1.0);
        else if (key == u"counter")
            typed.counter = word == u"1";
        else if (key == u"session")
            typed.keepSessions = SessionSetting::Keeps(text);
        else if (key == u"negotiate")
            typed.negotiate = NegotiateHosts::Parse(text);
        else if (key == u"agent")
            typed.agent = text;
        else if (key == u"passwords")
            typed.passwords = word != u"0";
        else if (key == u"colors")
            typed.colors = word == u"dark"    ? Colors::Dark
                           : word == u"light" ? Colors::Light
                                              : Colors::Desktop;
        else if (key == u"sleep")
            typed.sleepMinutes = SleepSetting::Parse(text).value_or(SleepSetting::DefaultMinutes);
        else if (key == u"release")
            typed.releaseMinutes =
                ReleaseSetting::Parse(text).value_or(ReleaseSetting::DefaultMinutes);
        else if (key == u"schemes")
            typed.schemes = SchemeList::Parse(text);
        else if (key == u"authorities")
            typed.authorities = text.trimmed();
        else if (key == u"trust")
            typed.trustEverywhere = word == u"everywhere";
        else if (key == u"downloads")
            typed.downloads = word != u"0";
        else if (key == u"printing")
            typed.printing = word != u"0";
        else if (key == u"addresses")
            typed.addresses = AddressAllowList::Parse(text);
        else if (key == u"u")
            typed.firstAddress = text;
    }
    return typed;
}

ProgramSettings ProgramSettings::Read(const QString& path, const QString& policyRoot) {
    const QMap<QString, QString> values = ReadSettingsFrom(path);
    const QString folder = QFileInfo(path).absolutePath();
    QStringList problems;
    const OrganisationPolicy policy = OrganisationPolicy::Read(
        policyRoot, QUrl(values.value(u"u"_s)).host(), QFileInfo(folder).fileName(), 0, &problems);
    const QList<EffectiveSetting> settings = ResolveSettings(values, path, policy, &problems);
    for (const QString& problem : problems)
        qCWarning(lcSettings).noquote() << problem;
    for (const EffectiveSetting& setting : settings)
        if (setting.source == SettingSource::Managed)
            qCInfo(lcSettings).noquote()
                << QStringLiteral("the organisation manages %1: \"%2\" (%3)")
                       .arg(setting.key, setting.text, setting.file);
    return From(settings, folder);
}
