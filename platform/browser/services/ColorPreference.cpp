/*
 * Turns the desktop's answer into a short text and compares it with the remembered one, so that
 * storage is written and a line logged only on a change. The work happens in the callback given to
 * Ask.
 */
#include "platform/browser/services/ColorPreference.h"

#include "platform/browser/logic/BrowserLog.h"
#include "platform/desktop/ColorScheme.h"
#include "settings/DeploymentStorage.h"

#include <QCoreApplication>

void ColorPreference::Remember(QObject* context) {
    ColorScheme::Ask(context, [](ColorScheme::Preference preference) {
        // No preference becomes an empty text and is compared like the other two, so going from
        // dark to none is a change as well.
        const QString colors = preference == ColorScheme::Preference::Dark ? QStringLiteral("dark")
                               : preference == ColorScheme::Preference::Light
                                   ? QStringLiteral("light")
                                   : QString();
        const QString app = QCoreApplication::applicationName();
        if (Deployment::RememberedColors(app, Deployment::DataHome()) == colors)
            return;
        if (Deployment::RememberColors(app, Deployment::DataHome(), colors))
            qCInfo(lcBrowser).noquote()
                << QStringLiteral("the desktop prefers %1 colours; the pages follow from the "
                                  "next start")
                       .arg(colors.isEmpty() ? QStringLiteral("no") : colors);
    });
}
