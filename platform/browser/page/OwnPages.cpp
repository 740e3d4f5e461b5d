/*
 * Fills one HTML template with translated words and writes the result into a page's current
 * document. Stopped, RefusedCertificate and Failed choose the words and leave the markup to
 * Message; Show is the separate step that puts it into a page, at once where a renderer runs, else
 * after loading about:blank.
 */
#include "platform/browser/page/OwnPages.h"

#include "platform/literals/StringLiterals.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEnginePage>

namespace {

// The pages' texts, in the user's language (the page's own, as the catalogues have them).
class Text {
    Q_DECLARE_TR_FUNCTIONS(BrowserPage)
};

// The html goes into the script as a JSON string, so its quotes, backslashes and line breaks
// cannot end the literal. QJsonDocument takes an array or an object, not a bare string: the text
// is wrapped in an array and the brackets cut off again, ["a"] becoming "a".
void Write(QWebEnginePage* page, const QString& html) {
    page->runJavaScript(
        QStringLiteral("document.open();document.write(%1);document.close();")
            .arg(QString::fromUtf8(QJsonDocument(QJsonArray{html}).toJson(QJsonDocument::Compact))
                     .mid(1)
                     .chopped(1)));
}

} // namespace

namespace OwnPages {

QString Message(const QString& title, const QString& text, const QUrl& address, const QString& next,
                const QString& action) {
    // Read from the resource on the first call only; each call fills in a copy.
    static const QString page = [] {
        QFile file(QStringLiteral(":/browser/message.html"));
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }();
    QString html = page;
    // The address goes in twice: readable for the eye, where toDisplayString leaves out a
    // password, and fully encoded for the link. Both are escaped too, as an address may hold an
    // ampersand.
    html.replace(u"{{title}}"_s, title.toHtmlEscaped())
        .replace(u"{{text}}"_s, text.toHtmlEscaped())
        .replace(u"{{address}}"_s, address.toDisplayString().toHtmlEscaped())
        .replace(u"{{next}}"_s, next.toHtmlEscaped())
        .replace(u"{{href}}"_s, QString::fromLatin1(address.toEncoded()).toHtmlEscaped())
        .replace(u"{{action}}"_s, action.toHtmlEscaped());
    return html;
}

QString Stopped(const QUrl& address, int times) {
    return Message(Text::tr("This page stopped working"),
                   Text::tr("The process that shows the page ended abnormally "
                            "%n times in a row, so it is not loaded again by "
                            "itself.",
                            nullptr, times),
                   address, QString(), Text::tr("Try again"));
}

QString RefusedCertificate(const QUrl& address, const QString& reason, const QString& fingerprint,
                           bool untrustedIssuer) {
    // Both values go into one arg call, so a percent sign in the first is not taken for a place
    // marker of the second.
    QString details = Text::tr("Host: %1. Certificate fingerprint (SHA-256): %2.")
                          .arg(address.host(), fingerprint.isEmpty() ? u"-"_s : fingerprint);
    if (untrustedIssuer)
        details +=
            u' ' + Text::tr("If it is your organisation's own, an administrator can compare "
                            "the fingerprint and trust the certificate for this program with "
                            "\"corvella-ini trust\".");
    return Message(Text::tr("This site's certificate was refused"),
                   reason + u' ' + Text::tr("Nothing was sent to the site."), address, details,
                   Text::tr("Try again"));
}

QString Failed(const QUrl& address, const QString& reason) {
    return Message(Text::tr("This page could not be loaded"), reason, address,
                   Text::tr("It is tried again by itself as soon as it can be reached."),
                   Text::tr("Try again"));
}

void Show(QWebEnginePage* page, const QString& html) {
    if (page->lifecycleState() != QWebEnginePage::LifecycleState::Discarded &&
        page->renderProcessPid() > 0) {
        Write(page, html);
        return;
    }
    // No renderer: an empty document first, then the same writing.
    auto* connection = new QMetaObject::Connection;
    *connection =
        QObject::connect(page, &QWebEnginePage::loadFinished, page, [page, html, connection] {
            // The handler must serve one load only, or it would write over every later page. It
            // needs its own connection to end it, which exists only once connect has returned,
            // hence the handle on the heap.
            QObject::disconnect(*connection);
            delete connection;
            Write(page, html);
        });
    page->load(QUrl(u"about:blank"_s));
}

} // namespace OwnPages
