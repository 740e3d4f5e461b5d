// Which addresses belong to one site: a site is a registrable domain, the part of a host name
// that someone registered under a public suffix (by the public suffix list, Debian's
// "publicsuffix" read by libpsl): login.example.com and www.example.com are one site,
// example.com and example.org two, and so are a.github.io and b.github.io. A host that has no
// registrable domain (an IP address, "localhost", a public suffix itself) is a site of its
// own. A deployment can name more hosts that belong to it (SiteRule::ParseHosts).
#pragma once

#include <QString>
#include <QStringList>

class QUrl;

class SiteRule {
  public:
    // The site of a host name (as a URL gives it, or typed): lower case, IDN as ASCII ("xn--"),
    // no trailing dot; empty for an empty host.
    static QString SiteOf(const QString& host);

    // Whether `link` leaves the site of `page`: another site, and no host of `ownHosts` (a
    // host matches an entry that is itself or a domain it is under).
    static bool Leaves(const QUrl& link, const QUrl& page, const QStringList& ownHosts = {});

    // The hosts a deployment names, written as host names separated by commas or spaces
    // ("idp.example.org, sso.example.net"); each covers the host names under it. Entries that
    // are not host names (with a scheme, a path, a port) are left out and returned in
    // `rejected` when given.
    static QStringList ParseHosts(const QString& value, QStringList* rejected = nullptr);

    // A host in the one form every rule that takes a host compares (the organisation's
    // sections, "sites", "negotiate", "addresses", the certificate rules): lower case, IDN as
    // ASCII ("xn--"), percent-encoding decoded, no trailing dot, an IP address as QHostAddress
    // writes it (IPv6 without brackets); empty when it is not a host (a port, a path, an empty
    // label).
    static QString Normalized(const QString& host);
    // The host of `address` in that form; empty for an address without one.
    static QString HostOf(const QUrl& address);
};
