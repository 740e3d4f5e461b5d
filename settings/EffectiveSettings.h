// Each key's value as it holds for one deployment, and where it came from: the organisation's
// managed policy, else the deployment's dat.ini, else the organisation's recommended policy,
// else the table's default. A key of the window's design comes from dat.ini or the default
// only, one of the organisation's own from its policies or the default.
#pragma once

#include "settings/OrganisationPolicy.h"
#include "settings/SettingKeys.h"

#include <QList>
#include <QMap>
#include <QString>

enum class SettingSource { Default, Recommended, Deployment, Managed };

// "default", "recommended", "deployment" or "managed", as the tools show it.
QString SourceName(SettingSource source);

struct EffectiveSetting {
    QString key;
    QString text; // the value's text (decoded, for dat.ini)
    SettingSource source = SettingSource::Default;
    QString file;     // the file it came from; empty for the default
    QVariant value;   // `text` as its key's parser makes it, parsed once; none for a value of the
                      // window's design its parser does not take (the window reads it as it is)
    SettingValue own; // dat.ini's value as the parser makes it, when dat.ini has the key
};

// Every key of the table, in its order, each value parsed once. `deployment` holds the decoded
// values dat.ini (at `datIni`) has; one the key does not take is passed over for the next
// source, with a line in `problems`.
QList<EffectiveSetting> ResolveSettings(const QMap<QString, QString>& deployment,
                                        const QString& datIni, const OrganisationPolicy& policy,
                                        QStringList* problems = nullptr);
