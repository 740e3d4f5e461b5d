/*
 * Judges which schemes and templates a site may register, and turns a link into the address of the
 * site's page. PatternAllowed tests a template by running it through Fill, so what is judged is
 * built the same way as what is opened.
 */
#include "platform/start/LinkHandler.h"

#include "platform/literals/StringLiterals.h"

bool LinkHandler::SchemeAllowed(const QString& scheme) {
    if (scheme == u"mailto")
        return true;
    // Size 4 is "web+" with no name after it.
    if (!scheme.startsWith(u"web+"_s) || scheme.size() == 4)
        return false;
    for (qsizetype i = 4; i < scheme.size(); ++i)
        if (scheme[i] < u'a' || scheme[i] > u'z')
            return false;
    return true;
}

bool LinkHandler::PatternAllowed(const QString& pattern) {
    if (!pattern.contains(u"%s"_s))
        return false;
    // Judged with a sample link filled in, because a bare "%s" is no valid percent escape.
    const QUrl filled = Fill(pattern, QUrl(u"mailto:a"_s));
    return filled.isValid() && (filled.scheme() == u"https" || filled.scheme() == u"http") &&
           !filled.host().isEmpty() && filled.userInfo().isEmpty();
}

QUrl LinkHandler::Fill(const QString& pattern, const QUrl& link) {
    const qsizetype at = pattern.indexOf(u"%s"_s);
    if (at < 0)
        return QUrl();
    // Escapes already in the link are escaped again: "a%20b" becomes "a%2520b", and decoding once
    // gives the link back.
    const QByteArray escaped = link.toEncoded().toPercentEncoding("!*'()");
    const QString filled = pattern.left(at) + QString::fromLatin1(escaped) + pattern.mid(at + 2);
    return QUrl(filled);
}

LinkHandler LinkHandler::Of(const QList<LinkHandler>& handlers, const QUrl& link) {
    for (const LinkHandler& handler : handlers)
        if (handler.scheme == link.scheme())
            return handler;
    return {};
}
