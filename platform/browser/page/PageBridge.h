// The channel from the program's own scripts in a page to the program: the engine's bridge
// (QWebChannel) in a script world of the program's own (ApplicationWorld), which no script of
// the page or of its frames can reach, and only the program's script of the main frame uses
// (scripts/bridge.js). What the program's scripts in the page's world see reaches it only
// through that script, as the top document's events. Nothing is read from the console. The
// scripts' names and this channel's methods are one contract (PageScripts): the invokable
// methods below are the messages the scripts send, the signals what the program makes of them.
#pragma once

#include <QObject>
#include <QString>
#include <QStringView>
#include <QUrl>

class QWebEnginePage;

class PageBridge : public QObject {
    Q_OBJECT
  public:
    // The name the channel holds this object by.
    static constexpr QStringView Object = u"corvella";

    explicit PageBridge(QObject* parent = nullptr) : QObject(parent) {}

    // Opens the channel of `page` in the program's world, holding a bridge that lives as long
    // as the page.
    static PageBridge* Open(QWebEnginePage* page);

    // Called by the program's script of the main frame through the channel; each checks what
    // it is given, and emits the signal below when it holds.
    Q_INVOKABLE void windowOpened(const QString& url);
    Q_INVOKABLE void wheelTurned(const QString& direction);
    Q_INVOKABLE void badgeChanged(double count);
    Q_INVOKABLE void formSent(const QString& origin, const QString& user, const QString& password);
    Q_INVOKABLE void passwordFieldFound(const QString& origin);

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
};
