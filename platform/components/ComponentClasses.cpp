#include "platform/components/ComponentClasses.h"

#include "platform/components/ApplicationEvents.h"
#include "platform/components/PopupMenu.h"
#include "platform/components/ProgressBar.h"
#include "platform/components/StatusBar.h"
#include "platform/components/StatusBarAccessible.h"
#include "platform/components/TrayIcon.h"
#include "platform/components/WebBrowser.h"
#include "platform/forms/ComponentRegistry.h"
#include "platform/forms/Form.h"

#include <QAccessible>

// Controls live in the window's client area; the others belong to the window itself.

void RegisterWebBrowserClass(Browser& browser) {
    RegisterComponentClass(u"TWebBrowser"_qs, [&browser](TForm* o) -> TComponent* {
        return new TWebBrowser(o->ClientArea(), browser);
    });
    // The icon shows the unread count of the browser's main page.
    RegisterComponentClass(u"TTrayIcon"_qs, [&browser](TForm* o) -> TComponent* {
        return new TTrayIcon(o, &browser);
    });
}

void RegisterComponentClasses() {
    // A screen reader reads the status panels' texts.
    QAccessible::installFactory(&StatusBarAccessible::Factory);
    RegisterComponentClass(u"TStatusBar"_qs,
                           [](TForm* o) -> TComponent* { return new TStatusBar(o->ClientArea()); });
    RegisterComponentClass(u"TProgressBar"_qs, [](TForm* o) -> TComponent* {
        return new TProgressBar(o->ClientArea());
    });
    RegisterComponentClass(u"TTrayIcon"_qs,
                           [](TForm* o) -> TComponent* { return new TTrayIcon(o, nullptr); });
    RegisterComponentClass(u"TPopupMenu"_qs,
                           [](TForm* o) -> TComponent* { return new TPopupMenu(o); });
    RegisterComponentClass(u"TApplicationEvents"_qs,
                           [](TForm* o) -> TComponent* { return new TApplicationEvents(o); });
}
