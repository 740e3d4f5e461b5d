#include "platform/components/ComponentClasses.h"

#include "platform/components/ApplicationEvents.h"
#include "platform/components/PopupMenu.h"
#include "platform/components/ProgressBar.h"
#include "platform/components/StatusBar.h"
#include "platform/components/StatusBarAccessible.h"
#include "platform/components/TrayIcon.h"
#include "platform/components/WebBrowser.h"
#include "platform/forms/ComponentFactories.h"
#include "platform/forms/Form.h"

#include <QAccessible>

// Controls live in the window's client area; the others belong to the window itself.

void AddComponentClasses(ComponentFactories& classes, Browser* browser) {
    // A screen reader reads the status panels' texts (installed once, however often asked).
    QAccessible::installFactory(&StatusBarAccessible::Factory);
    classes.Add(QStringLiteral("TStatusBar"),
                [](TForm* o) -> TComponent* { return new TStatusBar(o->ClientArea()); });
    classes.Add(QStringLiteral("TProgressBar"),
                [](TForm* o) -> TComponent* { return new TProgressBar(o->ClientArea()); });
    // The icon shows the unread count of the browser's main page.
    classes.Add(QStringLiteral("TTrayIcon"),
                [browser](TForm* o) -> TComponent* { return new TTrayIcon(o, browser); });
    classes.Add(QStringLiteral("TPopupMenu"),
                [](TForm* o) -> TComponent* { return new TPopupMenu(o); });
    classes.Add(QStringLiteral("TApplicationEvents"),
                [](TForm* o) -> TComponent* { return new TApplicationEvents(o); });
    if (browser)
        classes.Add(QStringLiteral("TWebBrowser"), [browser](TForm* o) -> TComponent* {
            return new TWebBrowser(o->ClientArea(), *browser);
        });
}
