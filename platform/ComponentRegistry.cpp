/*
 * Turns a class name into a new component through a table of factories, built at the first call
 * and kept for later ones. The browser, status bar and progress bar are constructed on the form's
 * client area, the other classes on the form itself, so the owner must not be null for a known
 * name.
 */
#include "platform/ComponentRegistry.h"

#include "platform/ApplicationEvents.h"
#include "platform/Form.h"
#include "platform/ProgressBar.h"
#include "platform/SkinData.h"
#include "platform/StatusBar.h"
#include "platform/TrayIcon.h"
#include "platform/WebBrowser.h"

#include <QHash>

TComponent* CreateComponent(const QString& className, TForm* owner) {
    static const QHash<QString, ComponentFactory> factories = {
        {u"TWebBrowser"_qs,
         [](TForm* o) -> TComponent* { return new TWebBrowser(o->ClientArea()); }},
        {u"TStatusBar"_qs, [](TForm* o) -> TComponent* { return new TStatusBar(o->ClientArea()); }},
        {u"TProgressBar"_qs,
         [](TForm* o) -> TComponent* { return new TProgressBar(o->ClientArea()); }},
        {u"TTrayIcon"_qs, [](TForm* o) -> TComponent* { return new TTrayIcon(o); }},
        {u"TPopupMenu"_qs, [](TForm* o) -> TComponent* { return new TPopupMenu(o); }},
        {u"TApplicationEvents"_qs,
         [](TForm* o) -> TComponent* { return new TApplicationEvents(o); }},
        {u"TSkinData"_qs, [](TForm* o) -> TComponent* { return new TSkinData(o); }},
    };
    // The match is exact, including case: "twebbrowser" gives nullptr.
    const auto it = factories.constFind(className);
    return it == factories.cend() ? nullptr : (*it)(owner);
}
