// A run of the real program in front of a page from a local server, on a desktop of its own,
// with the desktop's openers (xdg-open, xdg-email) replaced by stand-ins that record what they
// were asked to open.
#pragma once

#include "platform/literals/StringLiterals.h"
#include "support/PageServer.h"
#include "support/ProgramRun.h"

// A page whose one control covers the top-left of the page, where the test clicks. Messages
// posted to the page are reported to the server as /got?<message>, each move of the pointer
// over the page as /pointer.
QByteArray PageWith(const QByteArray& control, const QByteArray& head = QByteArray());

// A page opened in a new window: it tells its opener it is there, and closes itself when
// asked to.
extern const QByteArray ChildPage;

class BrowserSession {
  public:
    BrowserSession() : run(desktop) {}
    // The program's folder made in `parent` (a PrivateFolder, for a deployment a test installs).
    explicit BrowserSession(const QString& parent) : run(desktop, parent) {}

    Desktop desktop;
    ProgramRun run;
    PageServer server;
    QString window;
    // The host the main page is asked from.
    QString host = u"127.0.0.1"_s;

    // Starts the program on `page` (served as /main) and waits for its window and request.
    bool Start(const QByteArray& page, const QString& title = u"Browser"_s);

    // Moves the pointer to (x, y) of the window until the page sees it: the page has painted
    // and takes input.
    [[nodiscard]] bool PointAt(int x, int y);
    // Clicks the page's control (button 1 left, 2 middle) with optional modifier keys, once the
    // page takes input.
    [[nodiscard]] bool ClickControl(int button = 1, const QString& modifier = QString());
    void Key(const QString& target, const QString& key);
    // Waits for a window of the program whose title matches and types into it: key names as
    // xdotool takes them, or "text:..." to type text.
    bool Answer(const QString& title, const QStringList& keys);
    QStringList Windows(const QString& pattern) const;
    QString Opened() const;
    // The environment the desktop's opener was last started with, NAME=VALUE a line.
    QStringList OpenerEnvironment() const;
    bool Running() { return run.Process().state() == QProcess::Running; }
};
