#include "platform/network/AddressAllowList.h"

#include "platform/network/NegotiateHosts.h"
#include "platform/network/SiteRule.h"

#include <QUrl>

namespace AddressAllowList {

QStringList Parse(const QString& value, QStringList* rejected) {
    // The same spelling as the domain sign-in's hosts.
    return NegotiateHosts::Parse(value, rejected);
}

bool Listed(const QStringList& patterns, const QUrl& address) {
    if (address.scheme() != u"http" && address.scheme() != u"https")
        return false;
    const QString host = SiteRule::HostOf(address);
    if (host.isEmpty())
        return false;
    for (const QString& pattern : patterns) {
        if (!pattern.startsWith(u"*.")) {
            if (host == pattern)
                return true;
            continue;
        }
        const QStringView domain = QStringView(pattern).mid(2);
        if (host == domain || host.endsWith(u'.' + domain.toString()))
            return true;
    }
    return false;
}

bool Allows(const QStringList& patterns, const QUrl& address) {
    if (patterns.isEmpty())
        return true;
    const QString scheme = address.scheme();
    // A frame's empty document, or the one its srcdoc attribute writes: the page's own.
    if (scheme == u"about")
        return address.path() == u"blank" || address.path() == u"srcdoc";
    // The program's own pages.
    if (scheme == u"qrc")
        return true;
    // A blob holds what a document of its origin made: it is that origin's.
    if (scheme == u"blob")
        return Listed(patterns, QUrl(address.path()));
    // data:, file:, filesystem: and every other scheme that shows a page show what no host
    // the organisation listed serves.
    return Listed(patterns, address);
}

} // namespace AddressAllowList
