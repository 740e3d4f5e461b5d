// The name, icon and shortcuts a deployment's site gives itself, for its launcher
// (corvella-ini install --from-site): read from the site's page, its web app manifest and its
// icons, as the deployment reaches them (SiteFetcher), asking no other host.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

struct FromSite {
    // A shortcut of the manifest the launcher's menu offers: only one whose address the
    // program opens from outside (OutsideAddress), with a name, at most MaxShortcuts.
    struct Shortcut {
        QString name; // text only
        QUrl address;
        QString iconFile; // in the folder given; empty: none (the launcher's own is shown)
        QString iconFrom;
    };
    static constexpr int MaxShortcuts = 10;

    QString name;     // the manifest's name (or the page's application name); empty: none
    QString iconFile; // the best icon, written into the folder given; empty: the site has none
    QString iconFrom; // where it came from, and what it is ("https://…/icon-512.png, 512 px")
    QList<Shortcut> shortcuts;
    QStringList notes; // what was left out and why, one line each
    QString error;     // the site could not be read at all
};

// Reads the site of the deployment in `folder` (its dat.ini's address, proxy, sites and trusted
// certificates) and writes the icon chosen into `scratch`.
FromSite ReadFromSite(const QString& folder, const QString& scratch);
