/*
 * Turns the settings file and the organisation's policies into typed members by way of the key
 * table. Read gathers and resolves the texts and logs the problems met; From then fills the
 * members. The constructor lays down the defaults first, so a key From passes over keeps its
 * default.
 */
#include "settings/ProgramSettings.h"

#include "settings/EffectiveSettings.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsLog.h"

#include <QFileInfo>
#include <QUrl>

ProgramSettings::ProgramSettings() {
    for (const SettingKey& key : SettingKeyTable())
        key.Apply(*this, key.defaultValue);
}

ProgramSettings ProgramSettings::From(const QList<EffectiveSetting>& settings,
                                      const QString& folder) {
    ProgramSettings typed;
    typed.folder = folder;
    for (const EffectiveSetting& setting : settings) {
        // Noted before the value is looked at, so a managed key whose value is invalid still
        // counts as managed.
        if (setting.source == SettingSource::Managed)
            typed.managed << setting.key;
        if (const SettingKey* key = FindSettingKey(setting.key); key && setting.value.isValid())
            key->Apply(typed, setting.value);
    }
    return typed;
}

ProgramSettings ProgramSettings::Read(const QString& path, const QString& policyRoot) {
    const QMap<QString, QString> values = ReadSettingsFrom(path);
    const QString folder = QFileInfo(path).absolutePath();
    QStringList problems;
    // The host comes from the file's own address, since resolving needs the policy first; for
    // /srv/mail/dat.ini the folder name passed is "mail".
    const OrganisationPolicy policy = OrganisationPolicy::Read(
        policyRoot, QUrl(values.value(WindowSetting(WindowKey::Address).name)).host(),
        QFileInfo(folder).fileName(), 0, &problems);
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
