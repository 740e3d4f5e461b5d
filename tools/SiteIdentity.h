// What a site says of itself that a launcher can use: its name, its icons and its shortcuts,
// from its web app manifest ("name", "short_name", "icons", "shortcuts") and the icon links of its
// page ("icon", "apple-touch-icon", "manifest"), with the site's favicon as the last resort.
#pragma once

#include <QList>
#include <QString>
#include <QUrl>

namespace SiteIdentity {

struct Icon {
    QUrl address;
    int declared = 0; // the largest size the site declares for it, in pixels; 0: none given
    bool svg = false; // a scalable image by its type or name
    bool favicon = false;
};

// What a page's head names: its manifest and its icon links, addresses resolved against the
// page's address.
struct PageLinks {
    QUrl manifest;
    QString applicationName; // <meta name="application-name">
    QList<Icon> icons;
};
PageLinks FromPage(const QByteArray& html, const QUrl& page);

// A shortcut of the manifest: a page of the site a launcher's menu offers ("Compose").
struct Shortcut {
    QString name; // "name", else "short_name"; as the site gives it (not yet text only)
    QUrl address; // "url"
    QList<Icon> icons;
};

// What a manifest names: the site's name ("name", else "short_name"), its icons for any
// purpose (a maskable-only or monochrome-only icon is left out: it is drawn for another use)
// and its shortcuts in their order, addresses resolved against the manifest's. A site that
// localizes its manifest gives it in the language its request asks for.
struct Manifest {
    QString name;
    QList<Icon> icons;
    QList<Shortcut> shortcuts;
};
Manifest FromManifest(const QByteArray& json, const QUrl& manifest);

// The order to try icons in: scalable ones first, then the others from the largest declared
// size down (those without a size after the sized ones), the favicon last; each address once.
QList<Icon> Ranked(QList<Icon> icons);

} // namespace SiteIdentity
