#include "settings/EffectiveSettings.h"

#include "settings/SettingKeys.h"

QString SourceName(SettingSource source) {
    switch (source) {
    case SettingSource::Recommended:
        return QStringLiteral("recommended");
    case SettingSource::Deployment:
        return QStringLiteral("deployment");
    case SettingSource::Managed:
        return QStringLiteral("managed");
    case SettingSource::Default:
        break;
    }
    return QStringLiteral("default");
}

QList<EffectiveSetting> ResolveSettings(const QMap<QString, QString>& deployment,
                                        const QString& datIni, const OrganisationPolicy& policy,
                                        QStringList* problems) {
    QList<EffectiveSetting> settings;
    for (const SettingKey& key : SettingKeyTable()) {
        EffectiveSetting setting{key.name, key.fallback, SettingSource::Default, {}};
        const bool organisations = key.scope != SettingScope::Window;
        const auto managed = organisations ? policy.Managed(key.name) : std::nullopt;
        const auto recommended = organisations ? policy.Recommended(key.name) : std::nullopt;
        const auto own = key.scope != SettingScope::Organisation ? deployment.constFind(key.name)
                                                                 : deployment.cend();
        bool ownTaken = own != deployment.cend();
        // A value of the window's design is taken as it is: the window reads it so.
        if (ownTaken && key.scope == SettingScope::Deployment) {
            if (const QString problem = SettingProblem(key.name, *own); !problem.isEmpty()) {
                ownTaken = TakenInPart(key);
                if (problems && !managed)
                    *problems << (ownTaken ? QStringLiteral("the setting %1 of %3: %2; those are "
                                                            "left out")
                                           : QStringLiteral("the setting %1 of %3 is left out: %2"))
                                     .arg(key.name, problem, datIni);
            }
        }
        if (managed)
            setting = {key.name, managed->text, SettingSource::Managed, managed->file};
        else if (ownTaken)
            setting = {key.name, *own, SettingSource::Deployment, datIni};
        else if (recommended)
            setting = {key.name, recommended->text, SettingSource::Recommended, recommended->file};
        settings << setting;
    }
    return settings;
}
