// Fetching from a deployment's site for corvella-ini as the program would: through the
// deployment's proxy ("proxy"; the desktop's without it), accepting a server certificate the
// deployment trusts (its certificates folder) as well as the public ones, and only from the
// site's own hosts (the site of its address, and those of "sites"), redirects included, and
// over https alone when the deployment's address is https. Each request asks for the user's
// languages (Accept-Language), as the program's pages do: a site that localizes its manifest
// answers in them.
#pragma once

#include "platform/network/ProxySetting.h"
#include "platform/network/TrustedCertificates.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QString>
#include <QStringList>
#include <QUrl>

class SiteFetcher {
  public:
    SiteFetcher(const QUrl& page, const ProxySetting& proxy, TrustedCertificates trusted,
                QStringList ownHosts);

    // Whether `address` is of the site: one of its hosts, over https (or http when the page's
    // own address is http).
    bool OfTheSite(const QUrl& address) const;

    struct Result {
        QByteArray body;
        QString error; // empty when the body came whole with a 2xx status
    };
    // GETs `address`, following at most five redirects within the site; a body larger than
    // `limit` bytes is an error.
    Result Get(const QUrl& address, qint64 limit);

  private:
    QUrl page_;
    QStringList ownHosts_;
    TrustedCertificates trusted_;
    QNetworkAccessManager network_;
    QString proxyError_;
    QByteArray languages_;
};
