// The channel from the program's own scripts in a page to the program: the engine's bridge
// (QWebChannel) in a script world of the program's own (ApplicationWorld), which no script of
// the page or of its frames can reach, and only the program's script of the main frame uses
// (scripts/bridge.js). What the program's scripts in the page's world see reaches it only
// through that script, as the top document's events. Nothing is read from the console.
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class QWebChannel;
class QWebEnginePage;
class QWebEngineProfile;

class PageBridge : public QObject {
    Q_OBJECT
  public:
    // Opens the channel of `page`; it lives as long as the page.
    explicit PageBridge(QWebEnginePage* page);

    // The program's scripts, added to every page of `profile`: the bridge and the zoom's turns
    // in the program's world; the opener's word in the page's world of every frame; with
    // `badge`, the Badging API in the page's world of the main frame; with `passwords`, the
    // sign-in forms' script in the program's world of the main frame.
    static void AddScripts(QWebEngineProfile* profile, bool badge, bool passwords);

    // Called by the program's script of the main frame through the channel.
    Q_INVOKABLE void opened(const QString& url);
    Q_INVOKABLE void zoom(const QString& direction);
    Q_INVOKABLE void badge(double count);
    Q_INVOKABLE void signedIn(const QString& origin, const QString& user, const QString& password);
    Q_INVOKABLE void passwordField(const QString& origin);

  signals:
    // The page's script asked for a window at `url` that keeps it as its opener.
    void Opened(const QUrl& url);
    // The user turned the wheel with Ctrl over the page: a step in or out.
    void ZoomStep(bool in);
    // The page set its badge: a count, 0 to clear it, -1 for one without a number.
    void BadgeSet(int count);
    // A form with a password was sent from the main frame's document of `origin`.
    void SignInSent(const QString& origin, const QString& user, const QString& password);
    // The main frame's document of `origin` has a password field.
    void PasswordFieldSeen(const QString& origin);

  private:
    QWebChannel* channel_;
};
