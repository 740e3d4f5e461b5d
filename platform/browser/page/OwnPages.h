// The pages the program shows of its own in a page's place: a load that failed and is tried
// again, a certificate refused, a renderer given up. One template (pages/message.html) with a
// heading, a text, the address and a link to it; every value is the page's text, never its
// markup. Shown in one way: written into the page's document at the address it stands for,
// so that the page's history keeps the address, not a page of ours.
#pragma once

#include <QString>
#include <QUrl>

class QWebEnginePage;

namespace OwnPages {

// The message page: a heading, a text, the address and a link to it.
QString Message(const QString& title, const QString& text, const QUrl& address, const QString& next,
                const QString& action);
// The renderer was given up after `times` abnormal ends in a row, with a link that tries
// `address` again.
QString Stopped(const QUrl& address, int times);
// `address` could not be loaded, and why; it is tried again by itself.
QString Failed(const QUrl& address, const QString& reason);
// A server's certificate was refused: why, the host, the fingerprint.
QString RefusedCertificate(const QUrl& address, const QString& reason, const QString& fingerprint,
                           bool untrustedIssuer);

// Writes `html` into the page's document in place of what it shows (the engine's error page).
// A page without a document (its renderer given up) is given an empty one first.
void Show(QWebEnginePage* page, const QString& html);

} // namespace OwnPages
