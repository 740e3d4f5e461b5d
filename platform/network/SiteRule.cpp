#include "platform/network/SiteRule.h"

#include "platform/literals/StringLiterals.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QUrl>
#include <libpsl.h>

namespace {

// The newest of the library's built-in list and the system's (Debian's publicsuffix).
const psl_ctx_t* List() {
    // Chosen once and kept to the end, since SiteOf asks for the list repeatedly.
    static const psl_ctx_t* list = [] {
        const psl_ctx_t* latest = psl_latest(nullptr);
        return latest ? latest : psl_builtin();
    }();
    return list;
}

bool IsAddress(const QString& host) {
    QHostAddress address;
    return address.setAddress(host);
}

} // namespace

QString SiteRule::Normalized(const QString& host) {
    QString name = host.trimmed();
    if (name.startsWith(u'[') && name.endsWith(u']'))
        name = name.mid(1, name.size() - 2);
    // A host written with percent-encoding ("erp%2ecorp.example") is the host it encodes, as
    // the engine reads it.
    if (name.contains(u'%'))
        name = QUrl::fromPercentEncoding(name.toUtf8());
    if (IsAddress(name))
        return QHostAddress(name).toString();
    // IDN to its ASCII form, lower case, the dots of other scripts as dots: QUrl applies the
    // rules of host names (and refuses what is not one).
    QUrl url;
    url.setHost(name, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    QString ascii = url.host(QUrl::FullyEncoded).toLower();
    // One trailing dot is the root's; an empty label anywhere else is no host name.
    if (ascii.endsWith(u'.'))
        ascii.chop(1);
    if (ascii.isEmpty() || ascii.startsWith(u'.') || ascii.endsWith(u'.') || ascii.contains(u".."))
        return {};
    // "127.0.0.1." is the address.
    if (IsAddress(ascii))
        return QHostAddress(ascii).toString();
    return ascii;
}

QString SiteRule::HostOf(const QUrl& address) {
    return Normalized(address.host(QUrl::FullyEncoded));
}

QString SiteRule::SiteOf(const QString& host) {
    const QString name = Normalized(host);
    if (name.isEmpty() || IsAddress(name))
        return name;
    const QByteArray ascii = name.toLatin1();
    const char* registrable = psl_registrable_domain(List(), ascii.constData());
    return registrable ? QString::fromLatin1(registrable) : name;
}

bool SiteRule::Leaves(const QUrl& link, const QUrl& page, const QStringList& ownHosts) {
    const QString host = HostOf(link);
    if (host.isEmpty())
        return true;
    if (SiteOf(host) == SiteOf(HostOf(page)))
        return false;
    for (const QString& entry : ownHosts)
        if (const QString own = Normalized(entry);
            !own.isEmpty() && (host == own || host.endsWith(u'.' + own)))
            return false;
    return true;
}

QStringList SiteRule::ParseHosts(const QString& value, QStringList* rejected) {
    static const QRegularExpression separators(u"[\\s,;]+"_s);
    QStringList hosts;
    if (value.isEmpty())
        return hosts;
    for (const QString& entry : value.split(separators, Qt::SkipEmptyParts)) {
        const bool hostOnly = !entry.contains(u'/') && !entry.contains(u':') &&
                              !entry.contains(u'@') && !entry.contains(u'*');
        const QString host = hostOnly ? Normalized(entry) : QString();
        if (host.isEmpty()) {
            if (rejected)
                *rejected << entry;
        } else if (!hosts.contains(host)) {
            hosts << host;
        }
    }
    return hosts;
}
