// What the user allowed a site to do in this run. A site's request for a feature (notifications,
// location, camera, microphone, screen sharing, pointer lock) is asked once, in a question box
// that names the site and the feature; the answer holds for that site and feature until the
// program ends and is never stored. A box closed without an answer is a denial.
//
// A question never comes up over what the user is doing elsewhere: a page whose window is
// hidden (in the tray), minimised or not the active one waits, quietly (a line on standard
// error says so; the tray icon's tooltip stays the program's title), until its window is
// brought to the front; then it is asked there.
//
// The organisation's word comes first (PermissionPolicy): a managed "allow" or "block" answers
// without a question whatever the user answered before, a recommended one where the user has
// not answered in this run.
#pragma once

#include "settings/PermissionPolicy.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWebEnginePage>
#include <QtGlobal>
#include <functional>
#include <optional>
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QWebEnginePermission>
class QWebEngineProfile;
#endif

class QEvent;
class QWidget;

class SitePermissions : public QObject {
    Q_OBJECT
  public:
    // What a site asks for, by the engine's names: Qt 6.8 gave the requests a class of their
    // own (with the clipboard and the local fonts among them) and deprecated the page's.
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    using Feature = QWebEnginePermission::PermissionType;
#else
    using Feature = QWebEnginePage::Feature;
#endif

    // `address` and `sites`: the deployment's own sites ("u", "sites"); `policy`: the
    // organisation's word on their questions and on those of every other site.
    SitePermissions(const QUrl& address, const QStringList& sites, const PermissionPolicy& policy,
                    QObject* parent)
        : QObject(parent), address_(address), sites_(sites), policy_(policy) {}

    // Answers the page's requests, asking the user when this run has no answer yet. The answer
    // goes to the page later, from the event loop, never from inside the engine's call.
    void Watch(QWebEnginePage* page);

    // Whether `origin`'s site may use `feature` now: the organisation allows it, or the user
    // did in this run.
    bool Allowed(const QUrl& origin, Feature feature) const;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Denies what the engine keeps in `profile` as granted that a managed "block" refuses: the
    // engine answers a site from what it keeps without asking the program again.
    void HoldOver(const QWebEngineProfile& profile) const;
#endif

    // The site as the box names it: scheme, host and a port other than the scheme's own.
    static QString Site(const QUrl& origin);
    // What the site wants, as the box says it ("show notifications", ...).
    static QString FeatureText(Feature feature);
    // The question as the box asks it: "<site> wants to <feature>."
    static QString Question(const QString& site, Feature feature);
    // The organisation's name for what a site wants; none for what no key names.
    static std::optional<SitePermission> Kind(Feature feature);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // A question not yet asked, and every request that waits for its answer.
    struct Pending {
        QPointer<QWidget> owner; // the page's window
        bool windowed;           // whether it had one
        QString site;
        Feature feature;
        QList<std::function<void(bool allowed)>> answers;
    };

    void Request(QWebEnginePage* page, const QUrl& origin, Feature feature,
                 std::function<void(bool allowed)> answer);
    // What the organisation says of `origin`'s question of `feature`.
    PermissionPolicy::Decision Policy(const QUrl& origin, Feature feature) const;
    // Asks the questions whose window is in front, one at a time.
    void AskWaiting();
    bool Ask(QWidget* owner, const QString& site, Feature feature) const;

    const QUrl address_;
    const QStringList sites_;
    const PermissionPolicy policy_;
    QHash<QString, bool> answers_; // "<site> <feature>" -> allowed
    QList<Pending> waiting_;
    bool asking_ = false;
};
