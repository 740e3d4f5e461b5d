#include "platform/browser/page/PageBridge.h"

#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <algorithm>
#include <cmath>

PageBridge* PageBridge::Open(QWebEnginePage* page) {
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

void PageBridge::wheelTurned(const QString& direction) {
    if (direction == u"in" || direction == u"out")
        emit ZoomStep(direction == u"in");
}

void PageBridge::badgeChanged(double count) {
    if (std::isnan(count))
        return;
    emit BadgeSet(count < 0 ? -1 : static_cast<int>(std::min(count, 100000.0)));
}

namespace {

// A web page's own origin: a document without one ("null": data, about, a sandbox) has no
// sign-in to keep.
bool WebOrigin(const QString& origin) {
    const QUrl url(origin);
    return url.isValid() && (url.scheme() == u"https" || url.scheme() == u"http") &&
           !url.host().isEmpty();
}

} // namespace

void PageBridge::formSent(const QString& origin, const QString& user, const QString& password) {
    if (!password.isEmpty() && WebOrigin(origin))
        emit SignInSent(origin, user, password);
}

void PageBridge::passwordFieldFound(const QString& origin) {
    if (WebOrigin(origin))
        emit PasswordFieldSeen(origin);
}
