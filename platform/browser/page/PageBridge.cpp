/*
 * Checks what the scripts in a page send over the web channel and emits a signal for what holds.
 * Most messages are passed on at once; a typed sign-in waits in typed_ until signInDone or Leaving
 * completes it, and Done drops a repeat of the last one told.
 */
#include "platform/browser/page/PageBridge.h"

#include <QVariant>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <algorithm>
#include <cmath>
#include <utility>

PageBridge* PageBridge::Open(QWebEnginePage* page) {
    // The bridge is the page's child and the channel the bridge's, so both go with the page.
    auto* bridge = new PageBridge(page);
    auto* channel = new QWebChannel(bridge);
    channel->registerObject(Object.toString(), bridge);
    page->setWebChannel(channel, QWebEngineScript::ApplicationWorld);
    return bridge;
}

void PageBridge::windowOpened(const QString& url) {
    const QUrl address(url);
    if (address.isValid())
        emit Opened(address);
}

void PageBridge::windowOpenedWithoutOpener(const QString& url) {
    const QUrl address(url);
    if (address.isValid())
        emit OpenedWithoutOpener(address);
}

void PageBridge::wheelTurned(const QString& direction) {
    if (direction == u"in" || direction == u"out")
        emit ZoomStep(direction == u"in");
}

void PageBridge::badgeChanged(double count) {
    if (std::isnan(count))
        return;
    // Cut to the range before the cast, which is undefined for a double that int cannot hold: -5
    // gives -1, 3.7 gives 3, and infinity gives 100000.
    emit BadgeSet(count < 0 ? -1 : static_cast<int>(std::min(count, 100000.0)));
}

namespace {

// A web page's own origin: a document without one ("null": data, about, a sandbox) has no
// sign-in to keep.
bool WebOrigin(const QString& origin) {
    // The text "null" parses as a valid relative address, so it is the scheme check that refuses
    // it.
    const QUrl url(origin);
    return url.isValid() && (url.scheme() == u"https" || url.scheme() == u"http") &&
           !url.host().isEmpty();
}

} // namespace

void PageBridge::passwordTyped(const QString& origin, const QString& user,
                               const QString& password) {
    if (!password.isEmpty() && WebOrigin(origin))
        typed_ = SignIn{origin, user, password};
    else
        typed_.reset();
}

void PageBridge::signInDone(const QString& origin, const QString& user, const QString& password) {
    // Cleared first, so that the Leaving after a sent form finds nothing left to offer.
    typed_.reset();
    if (!password.isEmpty() && WebOrigin(origin))
        Done(SignIn{origin, user, password});
}

void PageBridge::inputHeld(bool held) {
    inputHeld_ = held;
}

void PageBridge::Leaving() {
    inputHeld_ = false;
    if (typed_)
        Done(*std::exchange(typed_, std::nullopt));
}

// A form's submission is told by its document and seen as the page leaving it: one offer.
void PageBridge::Done(const SignIn& signIn) {
    // Only the last sign-in is remembered: A, A, B, A is told as A, B, A.
    if (done_ == signIn)
        return;
    done_ = signIn;
    emit SignInDone(signIn.origin, signIn.user, signIn.password);
}

void PageBridge::passwordFieldFound(const QString& origin) {
    if (WebOrigin(origin))
        emit PasswordFieldSeen(origin);
}

void PageBridge::inputFound(double id, const QVariantList& documents) {
    // A dropped answer leaves no question open for good: InputFrame's timer ends it.
    if (std::isnan(id) || documents.isEmpty() || documents.size() > 32)
        return;
    QList<QUrl> told;
    for (const QVariant& document : documents)
        told << QUrl(document.toString());
    emit InputFound(static_cast<int>(id), told);
}

void PageBridge::linkClicked(const QString& url) {
    const QUrl link(url);
    if (link.isValid())
        emit LinkClicked(link);
}
