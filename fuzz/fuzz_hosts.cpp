// The host lists of dat.ini ("sites", "negotiate") and the site rule: whatever the text, what
// is taken is host names in their one form, the same when read again, and the engine's switch
// holds nothing but them.
#include "platform/literals/StringLiterals.h"
#include "platform/network/NegotiateHosts.h"
#include "platform/network/SiteRule.h"

#include <QString>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList hosts = SiteRule::ParseHosts(text);
    for (const QString& host : hosts) {
        if (SiteRule::Normalized(host) != host || host.contains(u' ') || host.contains(u','))
            abort();
        if (!host.endsWith(SiteRule::SiteOf(host)))
            abort();
    }
    if (SiteRule::ParseHosts(hosts.join(u", "_s)) != hosts)
        abort();
    const QStringList negotiate = NegotiateHosts::Parse(text);
    for (const QString& engineSwitch : NegotiateHosts::EngineSwitches(negotiate))
        if (engineSwitch.contains(u' ') || engineSwitch.contains(u'\n'))
            abort();
    if (NegotiateHosts::Parse(negotiate.join(u' ')) != negotiate)
        abort();
    return 0;
}
