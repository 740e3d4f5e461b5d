/*
 * Decides whether an address handed in from outside is opened, and as what page. Resolve sends a
 * plain address straight to Refusal and first turns a link of a handled scheme into a page
 * address, which then passes through the same Refusal. An empty refusal text is the sign of
 * consent.
 */
#include "platform/network/OutsideAddress.h"

#include "platform/literals/StringLiterals.h"
#include "platform/network/SiteRule.h"

#include <QUrl>

namespace OutsideAddress {

QString Refusal(const QUrl& address, const QUrl& first, const QStringList& sites) {
    const QString shown = QString::fromLatin1(address.toEncoded().left(300));
    const bool web = first.scheme() == u"https" || first.scheme() == u"http";
    if (!web || first.host().isEmpty())
        return u"%1 is refused: this deployment's address (u) is not a web address, so it "
               u"opens none from outside"_s.arg(shown);
    if (!address.isValid() || address.host().isEmpty() ||
        (address.scheme() != u"https" &&
         !(address.scheme() == u"http" && first.scheme() == u"http")))
        return u"%1 is refused: this deployment opens only %2 addresses from outside"_s.arg(
            shown, first.scheme() == u"http" ? u"web"_s : u"https"_s);
    if (SiteRule::Leaves(address, first, sites))
        return u"%1 is refused: it is not of this deployment's sites (%2)"_s.arg(
            shown, (QStringList{SiteRule::SiteOf(first.host())} + sites).join(u", "_s));
    return QString();
}

Opened Resolve(const QUrl& address, const QUrl& first, const QStringList& sites,
               const QList<LinkHandler>& handlers) {
    // On this path the address comes back beside a refusal too, so the refusal text decides, not
    // an empty address.
    if (!LinkHandler::SchemeAllowed(address.scheme()))
        return {address, Refusal(address, first, sites)};
    const QString shown = QString::fromLatin1(address.toEncoded().left(300));
    const LinkHandler handler = LinkHandler::Of(handlers, address);
    if (handler.scheme.isEmpty())
        return {QUrl(), u"%1 is refused: this deployment handles no %2: links"_s.arg(
                            shown, address.scheme())};
    const QUrl page = LinkHandler::Fill(handler.pattern, address);
    if (const QString why = Refusal(page, first, sites); !why.isEmpty())
        return {QUrl(), u"%1 is refused: its page %2"_s.arg(shown, why)};
    return {page, QString()};
}

} // namespace OutsideAddress
