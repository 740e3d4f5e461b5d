// The channel from the program's own scripts in a page to the program: the engine's bridge
// (QWebChannel) in a script world of the program's own (ApplicationWorld), which no script of
// the page or of its frames can reach, and only the program's script of the main frame uses
// (scripts/bridge.js). What the program's scripts in the page's world see reaches it only
// through that script, as the top document's events; the sign-in script of a frame of the top
// document's own origin, through the main frame's copy in the program's world
// (scripts/passwords.js); where the user's input is, from the frames the top document cannot
// read, as messages known by the origin the engine gives them (scripts/where.js). Nothing is read
// from the console. The scripts' names and this channel's methods are one contract (PageScripts):
// the invokable methods below are the messages the scripts send, the signals what the program makes
// of them.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringView>
#include <QUrl>
#include <QVariantList>
#include <optional>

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
    Q_INVOKABLE void windowOpenedWithoutOpener(const QString& url);
    Q_INVOKABLE void wheelTurned(const QString& direction);
    Q_INVOKABLE void badgeChanged(double count);
    // The user typed this password (and this name is beside it) into a document of `origin`:
    // the page's sign-in not yet done; an empty password: none any more.
    Q_INVOKABLE void passwordTyped(const QString& origin, const QString& user,
                                   const QString& password);
    // The sign-in the user typed is done: its form was sent, or its field went after a request.
    Q_INVOKABLE void signInDone(const QString& origin, const QString& user,
                                const QString& password);
    Q_INVOKABLE void passwordFieldFound(const QString& origin);
    // Where the user's input is, for the program's question `id` (PageScripts::FindCall): the
    // documents that hold it, from the top document down (where.js).
    Q_INVOKABLE void inputFound(double id, const QVariantList& documents);
    // The user's own click (or key) on a link of the top document to `url`.
    Q_INVOKABLE void linkClicked(const QString& url);
    // A field the engine would not put back when it loads the page again (a script's field, a
    // contenteditable, a password) holds text the user typed and did not send, or no longer.
    Q_INVOKABLE void inputHeld(bool held);

    // Whether the page's document holds such text (inputHeld), false after it left it.
    bool InputHeld() const { return inputHeld_; }

    // The page's main frame goes to another document: the sign-in the user typed there and did
    // not send is done; the text it held went with it.
    void Leaving();

  signals:
    // The page's script (of the top document or a frame of its origin) asked for a window at
    // `url` that keeps it as its opener; one that does not.
    void Opened(const QUrl& url);
    void OpenedWithoutOpener(const QUrl& url);
    // The user turned the wheel with Ctrl over the page: a step in or out.
    void ZoomStep(bool in);
    // The page set its badge: a count, 0 to clear it, -1 for one without a number.
    void BadgeSet(int count);
    // A sign-in the user typed into a document of `origin` is done: once for each, however many
    // ways it is told.
    void SignInDone(const QString& origin, const QString& user, const QString& password);
    // The main frame's document of `origin` has a password field.
    void PasswordFieldSeen(const QString& origin);
    // The answer to the question `id`: the documents that hold the user's input, from the top
    // document down, each by its address or its origin; empty where one could not tell.
    void InputFound(int id, const QList<QUrl>& documents);
    // The user clicked a link of the top document to `url` (its navigation comes next).
    void LinkClicked(const QUrl& url);

  private:
    struct SignIn {
        QString origin, user, password;
        bool operator==(const SignIn&) const = default;
    };
    void Done(const SignIn& signIn);

    std::optional<SignIn> typed_;
    std::optional<SignIn> done_;
    bool inputHeld_ = false;
};
