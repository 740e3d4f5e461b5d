#include "platform/browser/services/OtherSchemes.h"

#include "platform/browser/logic/BrowserLog.h"
#include "platform/browser/page/BrowserPage.h"
#include "platform/literals/StringLiterals.h"
#include "platform/network/SchemeList.h"
#include "platform/network/SiteRule.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QPushButton>
#include <QString>

namespace {

// An address as the question shows it: decoded for reading, but for the characters that turn
// the direction of the text around them (the embeddings, overrides and isolates, the marks),
// which could make it read as another address (a file "fdp.exe" shown as "exe.pdf"): those
// stay percent-encoded.
QString Shown(const QString& decoded) {
    QString shown;
    for (const QChar c : decoded) {
        const char16_t u = c.unicode();
        if (u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) ||
            (u >= 0x2066 && u <= 0x2069))
            shown += QString::fromLatin1(QUrl::toPercentEncoding(QString(c)));
        else
            shown += c;
    }
    return shown;
}

} // namespace

OtherSchemes::OtherSchemes(const QUrl& address, const QStringList& ownHosts,
                           const QStringList& listed, QObject* parent)
    : QObject(parent), address_(address), ownHosts_(ownHosts), listed_(listed) {}

void OtherSchemes::Watch(BrowserPage* page) {
    connect(
        page, &BrowserPage::OtherSchemeAsked, this,
        [this, page](const QUrl& url, const InputFrame::Place& where) { Asked(page, url, where); });
}

void OtherSchemes::Asked(BrowserPage* page, const QUrl& url, const InputFrame::Place& where) {
    const QString scheme = url.scheme();
    // Whose click it was: the top document's, or a frame's whose document, and every document
    // around it, is of the deployment's own sites (any of them might have made the request).
    for (qsizetype i = 1; i < where.documents.size(); ++i) {
        const QUrl& document = where.documents[i];
        if (!document.host().isEmpty() && !SiteRule::Leaves(document, address_, ownHosts_))
            continue;
        qCWarning(lcBrowser).noquote()
            << u"a %1: address not opened: asked from a frame of %2, not of this deployment's "
               u"sites: %3"_s.arg(
                   scheme, document.host().isEmpty() ? u"an unknown site"_s : document.host(),
                   url.toDisplayString());
        return;
    }
    const QUrl asker = where.Address();
    const QString site = asker.host().isEmpty() ? asker.toDisplayString() : asker.host();
    if (!SchemeList::GoesWithoutAsking(scheme, listed_)) {
        // The address as the page wrote it, as plain text: never markup of the page's, nor a
        // turn of the text's direction.
        QMessageBox box(QMessageBox::Question, tr("Open with the desktop"),
                        tr("Open this %1: address with the desktop's application?\n\n%2 asks to "
                           "open %3")
                            .arg(scheme, Shown(site), Shown(url.toDisplayString()).left(300)),
                        QMessageBox::NoButton, page->Owner());
        box.setTextFormat(Qt::PlainText);
        QPushButton* open = box.addButton(tr("&Open"), QMessageBox::AcceptRole);
        QPushButton* cancel = box.addButton(QMessageBox::Cancel);
        box.setDefaultButton(cancel);
        box.exec();
        if (box.clickedButton() != open) {
            qCInfo(lcBrowser).noquote()
                << u"a %1: address not opened: the user said no (asked by %2): %3"_s.arg(
                       scheme, site, url.toDisplayString());
            return;
        }
    }
    qCInfo(lcBrowser).noquote() << u"a %1: address handed to the desktop (asked by %2): %3"_s.arg(
        scheme, site, url.toDisplayString());
    // Qt's own opener: xdg-open (xdg-email for mail), the address its one argument, no shell.
    QDesktopServices::openUrl(url);
}
