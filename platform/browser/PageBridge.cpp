/*
 * Loads the program's scripts into a web profile and turns what they report into Qt signals. The
 * constructor publishes the object on a web channel under the name corvella; calls arriving there
 * pass through the invokable methods, which check the script's argument, drop what does not fit
 * and emit the rest. Nothing is remembered between calls.
 */
#include "platform/browser/PageBridge.h"

#include <QFile>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <algorithm>
#include <cmath>

namespace {

QString Source(const QString& name) {
    QFile file(u":/browser/scripts/"_qs + name);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

void Add(QWebEngineProfile* profile, const QString& name, quint32 world, bool subFrames) {
    QWebEngineScript script;
    script.setName(u"corvella-"_qs + name);
    script.setSourceCode(Source(name));
    // Runs before the page's own scripts, so what a script sets up is already there when the page
    // looks for it. The document has no content yet at this point.
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(world);
    script.setRunsOnSubFrames(subFrames);
    profile->scripts()->insert(script);
}

} // namespace

PageBridge::PageBridge(QWebEnginePage* page) : QObject(page), channel_(new QWebChannel(this)) {
    channel_->registerObject(u"corvella"_qs, this);
    page->setWebChannel(channel_, QWebEngineScript::ApplicationWorld);
}

void PageBridge::AddScripts(QWebEngineProfile* profile, bool badge, bool passwords) {
    Add(profile, u"bridge.js"_qs, QWebEngineScript::ApplicationWorld, false);
    Add(profile, u"frames.js"_qs, QWebEngineScript::ApplicationWorld, true);
    // Worlds share the document but not their JavaScript globals, so a script that must be seen by
    // the page's code has to run in MainWorld.
    Add(profile, u"opener.js"_qs, QWebEngineScript::MainWorld, true);
    if (badge)
        Add(profile, u"badge.js"_qs, QWebEngineScript::MainWorld, false);
    if (passwords)
        Add(profile, u"passwords.js"_qs, QWebEngineScript::ApplicationWorld, false);
}

void PageBridge::opened(const QString& url) {
    const QUrl address(url);
    if (address.isValid())
        emit Opened(address);
}

void PageBridge::zoom(const QString& direction) {
    if (direction == u"in" || direction == u"out")
        emit ZoomStep(direction == u"in");
}

// NaN is dropped first because it passes through the comparisons below and has no int value. The
// cap keeps the cast in range: 2.7 gives 2, -0.5 gives -1, and 1e9 or infinity gives 100000.
void PageBridge::badge(double count) {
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

void PageBridge::signedIn(const QString& origin, const QString& user, const QString& password) {
    if (!password.isEmpty() && WebOrigin(origin))
        emit SignInSent(origin, user, password);
}

void PageBridge::passwordField(const QString& origin) {
    if (WebOrigin(origin))
        emit PasswordFieldSeen(origin);
}
