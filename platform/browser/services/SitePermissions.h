// What the user allowed a site to do in this run. A site's request for a feature (notifications,
// location, camera, microphone, screen sharing, pointer lock) is asked once, in a question box
// that names the site and the feature; the answer holds for that site and feature until the
// program ends and is never stored. A box closed without an answer is a denial.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QWebEnginePage>
#include <QtGlobal>
#include <functional>
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QWebEnginePermission>
#endif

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

    explicit SitePermissions(QObject* parent) : QObject(parent) {}

    // Answers the page's requests, asking the user when this run has no answer yet. The answer
    // goes to the page later, from the event loop, never from inside the engine's call.
    void Watch(QWebEnginePage* page);

    // Whether the user allowed `origin`'s site `feature` in this run.
    bool Allowed(const QUrl& origin, Feature feature) const {
        return answers_.value(Site(origin) + u' ' + QString::number(static_cast<int>(feature)),
                              false);
    }

    // The site as the box names it: scheme, host and a port other than the scheme's own.
    static QString Site(const QUrl& origin);
    // What the site wants, as the box says it ("show notifications", ...).
    static QString FeatureText(Feature feature);

  private:
    void Request(QWebEnginePage* page, const QUrl& origin, Feature feature,
                 std::function<void(bool allowed)> answer);
    bool Ask(QWidget* owner, const QString& site, Feature feature) const;

    QHash<QString, bool> answers_; // "<site> <feature>" -> allowed
};
