// The name and icon a deployment's site gives itself, for its launcher (corvella-ini install
// --from-site): read from the site's page, its web app manifest and its icons, as the
// deployment reaches them (SiteFetcher), asking no other host.
#pragma once

#include <QString>
#include <QStringList>

struct FromSite {
    QString name;      // the manifest's name (or the page's application name); empty: none
    QString iconFile;  // the best icon, written into the folder given; empty: the site has none
    QString iconFrom;  // where it came from, and what it is ("https://…/icon-512.png, 512 px")
    QStringList notes; // what was left out and why, one line each
    QString error;     // the site could not be read at all
};

// Reads the site of the deployment in `folder` (its dat.ini's address, proxy, sites and trusted
// certificates) and writes the icon chosen into `scratch`.
FromSite ReadFromSite(const QString& folder, const QString& scratch);
