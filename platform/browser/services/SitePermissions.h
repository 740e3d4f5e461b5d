// What the user allowed a site to do in this run. A site's request for a feature (notifications,
// location, camera, microphone, screen sharing, pointer lock) is asked once, in a question box
// that names the site and the feature; the answer holds for that site and feature until the
// program ends and is never stored. A box closed without an answer is a denial.
//
// A question never comes up over what the user is doing elsewhere: a page whose window is
// hidden (in the tray), minimised or not the active one waits, quietly, with the question told
// to whoever listens (the tray icon's tooltip, Waiting), until its window is brought to the
// front; then it is asked there.
#pragma once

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
    // The question as the box asks it: "<site> wants to <feature>."
    static QString Question(const QString& site, Feature feature);

  signals:
    // The questions that wait for their window to come to the front, one each; none once
    // every one is asked.
    void Waiting(const QStringList& questions);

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
    // Asks the questions whose window is in front, one at a time.
    void AskWaiting();
    void TellWaiting();
    bool Ask(QWidget* owner, const QString& site, Feature feature) const;

    QHash<QString, bool> answers_; // "<site> <feature>" -> allowed
    QList<Pending> waiting_;
    bool asking_ = false;
};
