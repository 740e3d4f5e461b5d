#include "platform/network/AddressAllowList.h"

#include "platform/network/NegotiateHosts.h"
#include "platform/network/SiteRule.h"

#include <QUrl>

namespace AddressAllowList {

QStringList Parse(const QString& value, QStringList* rejected) {
    // The same spelling as the domain sign-in's hosts.
    return NegotiateHosts::Parse(value, rejected);
}

bool Allows(const QStringList& patterns, const QUrl& address) {
    if (patterns.isEmpty())
        return true;
    const QString scheme = address.scheme();
    if (scheme != u"http" && scheme != u"https")
        return true;
    const QString host = SiteRule::Normalized(address.host());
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

} // namespace AddressAllowList
