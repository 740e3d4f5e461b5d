/*
 * Takes each permission request of a watched page to an answer: managed policy first, then the
 * user's answer of this run, then recommended policy, and last a question box. Requests that need
 * the box gather in waiting_, one entry per window, site and feature, and AskWaiting works off the
 * entries whose window is in front. Answers live in answers_ under a key of site and feature
 * number; Allowed, Request and AskWaiting each build that key themselves, so a change to its form
 * must be made in all three. Both engine interfaces, before and from Qt 6.8, lead into Request.
 */
#include "platform/browser/services/SitePermissions.h"

#include "platform/browser/logic/BrowserLog.h"
#include "platform/browser/services/SiteQuestion.h"
#include "platform/literals/StringLiterals.h"
#include "platform/network/SiteRule.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWebEngineView>
#include <QWidget>
#include <utility>
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QWebEngineProfile>
#endif

namespace {

// Whether the user is at `window`: shown, not minimised, the active window.
bool InFront(const QWidget* window) {
    // All three are needed: a window merely covered by another program's is visible and not
    // minimised, but not active.
    return window->isVisible() && !window->isMinimized() && window->isActiveWindow();
}

} // namespace

QString SitePermissions::Site(const QUrl& origin) {
    return origin.toString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery |
                           QUrl::RemoveFragment | QUrl::StripTrailingSlash);
}

QString SitePermissions::FeatureText(Feature feature) {
    switch (feature) {
    case Feature::Notifications:
        return tr("show notifications");
    case Feature::Geolocation:
        return tr("know your location");
    case Feature::MediaAudioCapture:
        return tr("use your microphone");
    case Feature::MediaVideoCapture:
        return tr("use your camera");
    case Feature::MediaAudioVideoCapture:
        return tr("use your camera and microphone");
    case Feature::MouseLock:
        return tr("hide and lock your mouse pointer");
    case Feature::DesktopVideoCapture:
        return tr("share your screen");
    case Feature::DesktopAudioVideoCapture:
        return tr("share your screen and its sound");
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    case Feature::ClipboardReadWrite:
        return tr("read and change your clipboard");
    case Feature::LocalFontsAccess:
        return tr("use the fonts installed on this computer");
    case Feature::Unsupported:
        break;
#endif
    }
    // Reached by Unsupported and by a value the switch does not name, so that Question still makes
    // a whole sentence.
    return tr("use a feature of this computer");
}

QString SitePermissions::Question(const QString& site, Feature feature) {
    return tr("%1 wants to %2.").arg(site, FeatureText(feature));
}

// Both kinds of screen sharing fall under one policy name, yet the user's answers to them stay
// apart, since the key in answers_ holds the feature's own number. Without a kind, as for the
// pointer lock, Policy still asks policy_ and passes the empty value on.
std::optional<SitePermission> SitePermissions::Kind(Feature feature) {
    switch (feature) {
    case Feature::Notifications:
        return SitePermission::Notifications;
    case Feature::Geolocation:
        return SitePermission::Location;
    case Feature::MediaAudioCapture:
        return SitePermission::Microphone;
    case Feature::MediaVideoCapture:
        return SitePermission::Camera;
    case Feature::MediaAudioVideoCapture:
        return SitePermission::CameraAndMicrophone;
    case Feature::DesktopVideoCapture:
    case Feature::DesktopAudioVideoCapture:
        return SitePermission::Screen;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    case Feature::ClipboardReadWrite:
        return SitePermission::Clipboard;
    case Feature::LocalFontsAccess:
    case Feature::Unsupported:
        break;
#endif
    case Feature::MouseLock:
        break;
    }
    return std::nullopt;
}

PermissionPolicy::Decision SitePermissions::Policy(const QUrl& origin, Feature feature) const {
    // The second argument is true for an origin within the deployment's own sites, so that the
    // policy can tell these from all others.
    return policy_.For(Kind(feature), !SiteRule::Leaves(origin, address_, sites_));
}

// Follows the order of Request but never asks: with a recommended "allow" and a stored denial the
// result is false, with a managed "allow" and the same denial it is true.
bool SitePermissions::Allowed(const QUrl& origin, Feature feature) const {
    const PermissionPolicy::Decision policy = Policy(origin, feature);
    // A managed Ask decides nothing here and falls through to the user's answer.
    if (policy.managed && policy.answer != PermissionAnswer::Ask)
        return policy.answer == PermissionAnswer::Allow;
    const auto known =
        answers_.constFind(Site(origin) + u' ' + QString::number(static_cast<int>(feature)));
    if (known != answers_.cend())
        return *known;
    // Only a recommended word or Ask is left, and Ask counts as not allowed.
    return policy.answer == PermissionAnswer::Allow;
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
void SitePermissions::HoldOver(const QWebEngineProfile& profile) const {
    for (const QWebEnginePermission& permission : profile.listAllPermissions()) {
        const PermissionPolicy::Decision policy =
            Policy(permission.origin(), permission.permissionType());
        // A recommended "block" leaves the grant alone, since the user's own answer outranks it.
        if (policy.managed && policy.answer == PermissionAnswer::Block &&
            permission.state() == QWebEnginePermission::State::Granted)
            permission.deny();
    }
}
#endif

void SitePermissions::Watch(QWebEnginePage* page) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // The permission is captured by value because the answer comes after this signal has returned.
    connect(page, &QWebEnginePage::permissionRequested, this,
            [this, page](QWebEnginePermission permission) {
                Request(page, permission.origin(), permission.permissionType(),
                        [permission](bool allowed) {
                            if (allowed)
                                permission.grant();
                            else
                                permission.deny();
                        });
            });
#else
    connect(page, &QWebEnginePage::featurePermissionRequested, this,
            [this, page](const QUrl& origin, Feature feature) {
                // The raw `page` is used only when Request calls the answer, each time after a
                // look at its guarded pointer.
                Request(page, origin, feature, [page, origin, feature](bool allowed) {
                    page->setFeaturePermission(origin, feature,
                                               allowed ? QWebEnginePage::PermissionGrantedByUser
                                                       : QWebEnginePage::PermissionDeniedByUser);
                });
            });
#endif
}

void SitePermissions::Request(QWebEnginePage* page, const QUrl& origin, Feature feature,
                              std::function<void(bool allowed)> answer) {
    QPointer<QWebEnginePage> guard(page);
    // The page may be destroyed before the timer fires, hence the guard; with `this` as context
    // the call is dropped if this object goes first.
    QTimer::singleShot(0, this, [this, guard, origin, feature, answer = std::move(answer)] {
        if (!guard)
            return;
        const QString site = Site(origin);
        const QString key = site + u' ' + QString::number(static_cast<int>(feature));
        // The organisation's managed word, else the user's answer of this run, else its
        // recommended word, else the question.
        const PermissionPolicy::Decision policy = Policy(origin, feature);
        const auto known = answers_.constFind(key);
        // A recommended word counts only while the user has not answered: with "allow" recommended
        // and a denial stored, this branch is skipped and the denial is given below. The policy's
        // answer is not put into answers_, which holds what came from the box.
        if (policy.answer != PermissionAnswer::Ask &&
            (policy.managed || known == answers_.cend())) {
            const bool allowed = policy.answer == PermissionAnswer::Allow;
            const std::optional<SitePermission> kind = Kind(feature);
            qCInfo(lcBrowser).noquote() << u"%1: %2 %3 by the organisation's policy"_s.arg(
                site,
                kind ? PermissionPolicy::KeyOf(*kind)
                     : u"feature %1"_s.arg(static_cast<int>(feature)),
                allowed ? u"allowed"_s : u"refused"_s);
            answer(allowed);
            return;
        }
        if (known != answers_.cend()) {
            answer(*known);
            return;
        }
        // The page's answer goes only to a page that is still there.
        auto guarded = [guard, answer](bool allowed) {
            if (guard)
                answer(allowed);
        };
        // A page shown in no view has no window; its question is then asked at once, in a box
        // without an owner.
        QWebEngineView* view = QWebEngineView::forPage(guard);
        QWidget* owner = view ? view->window() : nullptr;
        // A repeated request joins the waiting entry: two requests for the camera by one site in
        // one window make one box, and its answer goes to both.
        for (Pending& pending : waiting_)
            if (pending.owner == owner && pending.site == site && pending.feature == feature) {
                pending.answers << guarded;
                return;
            }
        // Whether there was a window is noted now, because the guarded owner turns null when the
        // window is destroyed and would then look like one that never existed.
        waiting_ << Pending{owner, owner != nullptr, site, feature, {guarded}};
        if (owner && !InFront(owner)) {
            qCInfo(lcBrowser).noquote()
                << u"a question waits until its window is in front: %1"_s.arg(
                       Question(site, feature));
            // The filter stays installed after the question is answered; a later activation with
            // nothing waiting finds an empty list.
            owner->installEventFilter(this);
            return;
        }
        AskWaiting();
    });
}

// Only watches: the event goes on to the base class whatever its type.
bool SitePermissions::eventFilter(QObject* watched, QEvent* event) {
    // The window came to the front: its questions are asked, from the event loop.
    if (event->type() == QEvent::WindowActivate)
        QTimer::singleShot(0, this, &SitePermissions::AskWaiting);
    return QObject::eventFilter(watched, event);
}

// The box runs an event loop of its own, in which timers and window activations can call this
// again; asking_ turns those calls away, and the loop already running looks at their entries once
// the box is closed.
void SitePermissions::AskWaiting() {
    // One box at a time: the next waits for this one's answer.
    if (asking_)
        return;
    asking_ = true;
    // Goes by index, since entries can be appended while a box is open; `i` moves on only past an
    // entry that stays.
    for (qsizetype i = 0; i < waiting_.size();) {
        QWidget* owner = waiting_[i].owner;
        // A window that went away took its pages with it: nobody waits for an answer.
        if (!owner && waiting_[i].windowed) {
            waiting_.removeAt(i);
            continue;
        }
        if (owner && !InFront(owner)) {
            ++i;
            continue;
        }
        // Taken out before the box opens, as the list may change meanwhile. The same request
        // arriving during the box makes a new entry, which finds the stored answer when its turn
        // comes.
        const Pending pending = waiting_.takeAt(i);
        // Asked once: another window's question of the same site may have been answered.
        const QString key =
            pending.site + u' ' + QString::number(static_cast<int>(pending.feature));
        auto known = answers_.constFind(key);
        const bool allowed =
            known != answers_.cend() ? *known : Ask(owner, pending.site, pending.feature);
        // Stored before the waiting requests are answered, so that Allowed already agrees with
        // what they are told.
        answers_.insert(key, allowed);
        for (const auto& answer : pending.answers)
            answer(allowed);
        // The box changed what is in front: look again from the start.
        i = 0;
    }
    asking_ = false;
}

// False for anything but a click on Allow, so a box closed without an answer is stored as a denial
// too.
bool SitePermissions::Ask(QWidget* owner, const QString& site, Feature feature) const {
    return SiteQuestion(owner, tr("Permission"), Question(site, feature))
        .Ask(tr("&Allow"), tr("&Deny"));
}
