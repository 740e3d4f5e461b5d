/*
 * Works out, for each key of the table, which source's value holds, and keeps beside it what
 * dat.ini itself said. Each key starts from the table's default; its scope then decides which
 * sources are asked, and the strongest one with a usable value overwrites the default. The
 * policies come already parsed, while the deployment's texts are parsed here.
 */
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
        EffectiveSetting setting;
        setting.key = key.name;
        setting.text = key.fallback;
        setting.value = key.defaultValue;
        // Sources that a key's scope rules out are made to look empty here, so the choice at the
        // end of the loop needs no test of scope.
        const bool organisations = key.scope != SettingScope::Window;
        const auto managed = organisations ? policy.Managed(key.name) : std::nullopt;
        const auto recommended = organisations ? policy.Recommended(key.name) : std::nullopt;
        const auto own = key.scope != SettingScope::Organisation ? deployment.constFind(key.name)
                                                                 : deployment.cend();
        bool ownTaken = own != deployment.cend();
        if (ownTaken) {
            // Parsed even when a managed value will win: with 1 managed and 2 in dat.ini, `value`
            // comes from 1 and `own` from 2.
            setting.own = key.Parse(*own);
            // A value of the window's design is taken as it is: the window reads it so.
            if (const QString& problem = setting.own.problem;
                key.scope == SettingScope::Deployment && !problem.isEmpty()) {
                // A value may be taken in part: it then still counts as the deployment's, and the
                // problem tells what was dropped. One not taken at all lets the recommended value
                // or the default hold.
                ownTaken = setting.own.Taken();
                // Under a managed value dat.ini's text has no effect, so its problem is not
                // reported.
                if (problems && !managed)
                    *problems << (ownTaken ? QStringLiteral("the setting %1 of %3: %2; those are "
                                                            "left out")
                                           : QStringLiteral("the setting %1 of %3 is left out: %2"))
                                     .arg(key.name, problem, datIni);
            }
        }
        // Sets the four fields together, so that source, text, file and value describe the same
        // origin.
        const auto holds = [&setting](SettingSource source, const QString& text,
                                      const QString& file, const QVariant& value) {
            setting.source = source;
            setting.text = text;
            setting.file = file;
            setting.value = value;
        };
        if (managed)
            holds(SettingSource::Managed, managed->text, managed->file, managed->value);
        else if (ownTaken)
            holds(SettingSource::Deployment, *own, datIni, setting.own.value);
        else if (recommended)
            holds(SettingSource::Recommended, recommended->text, recommended->file,
                  recommended->value);
        settings << setting;
    }
    return settings;
}
