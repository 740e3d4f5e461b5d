#include "platform/network/NegotiateHosts.h"

#include "platform/literals/StringLiterals.h"
#include "platform/network/SiteRule.h"

#include <QRegularExpression>

namespace NegotiateHosts {

QStringList Parse(const QString& value, QStringList* rejected) {
    static const QRegularExpression separators(u"[\\s,;]+"_s);
    QStringList hosts;
    if (value.isEmpty())
        return hosts;
    for (const QString& entry : value.split(separators, Qt::SkipEmptyParts)) {
        const bool under = entry.startsWith(u"*.");
        const QString name = under ? entry.mid(2) : entry;
        // One host name and nothing else: no other wildcard, port, path or user.
        const bool hostOnly = !name.contains(u'/') && !name.contains(u':') &&
                              !name.contains(u'@') && !name.contains(u'*');
        const QString host = hostOnly ? SiteRule::Normalized(name) : QString();
        if (host.isEmpty()) {
            if (rejected)
                *rejected << entry;
            continue;
        }
        const QString pattern = under ? u"*."_s + host : host;
        if (!hosts.contains(pattern))
            hosts << pattern;
    }
    return hosts;
}

QStringList EngineSwitches(const QStringList& hosts) {
    if (hosts.isEmpty())
        return {};
    // The engine of Qt 6.4 reads the first spelling, that of Qt 6.8 the second; each passes over
    // the other's.
    const QString list = hosts.join(u',');
    return {u"--auth-server-whitelist="_s + list, u"--auth-server-allowlist="_s + list};
}

} // namespace NegotiateHosts
