#include "platform/start/OpenRequest.h"

#include "platform/literals/StringLiterals.h"
#include "platform/start/LinkHandler.h"

#include <QStringDecoder>

#include <cstring>

namespace {

// An argument as a line on standard error may show it: its characters outside printable ASCII
// percent-encoded, cut after 200 of them.
QString Shown(const char* argument) {
    const QByteArray text = QByteArray(argument).left(200);
    return QString::fromLatin1(QByteArray(text).toPercentEncoding(":/?#[]@!$&'()*+,;=~"));
}

// Why `text` is not an address to open, empty when it is one: a web address, or a link of a
// scheme a site may handle (mailto:, web+...:).
QString NotAnAddress(const char* text, QUrl* address) {
    const QByteArray raw(text);
    for (const char c : raw)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
            return u"--open %1 is refused: an address holds no spaces or control characters"_s.arg(
                Shown(text));
    // Bytes that are no UTF-8 would become other characters (U+FFFD) of another address.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8(raw);
    if (utf8.hasError())
        return u"--open %1 is refused: it is not UTF-8"_s.arg(Shown(text));
    const QUrl url(decoded, QUrl::StrictMode);
    const bool web = (url.scheme() == u"https" || url.scheme() == u"http") && !url.host().isEmpty();
    // A link holds something: "mailto:a@example.org", or its fields alone ("mailto:?to=...").
    const bool link = LinkHandler::SchemeAllowed(url.scheme()) &&
                      (!url.path().isEmpty() || !url.query().isEmpty());
    if (!url.isValid() || (!web && !link))
        return u"--open %1 is refused: it is not a web address (http or https), nor a mailto: "
               u"or web+ link"_s.arg(Shown(text));
    if (url.toEncoded().size() > OpenRequest::Longest)
        return u"--open is refused: its address is longer than %1 characters"_s.arg(
            OpenRequest::Longest);
    *address = url;
    return QString();
}

} // namespace

OpenRequest OpenRequest::FromArguments(int argc, char** argv) {
    OpenRequest request;
    bool given = false;
    for (int i = 0; i < argc; ++i) {
        const bool link = i > 0 && std::strcmp(argv[i], "--open-link") == 0;
        if (i == 0 || (!link && std::strcmp(argv[i], "--open") != 0)) {
            request.rest.push_back(argv[i]);
            continue;
        }
        if (given) {
            request.refusal = u"--open is refused: it is given once, with one address"_s;
            break;
        }
        given = true;
        // A launcher started with no link to hand over leaves its "%u" out.
        if (link && i + 1 == argc)
            break;
        if (i + 1 == argc) {
            request.refusal = u"--open is refused: it takes an address"_s;
            break;
        }
        request.refusal = NotAnAddress(argv[++i], &request.address);
        if (!request.refusal.isEmpty())
            break;
    }
    if (!request.refusal.isEmpty())
        request.address.clear();
    request.rest.push_back(nullptr);
    return request;
}
