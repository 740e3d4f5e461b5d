/*
 * Runs the program against a local page server and drives it with xdotool, taking the requests the
 * page sends back as proof that input arrived. Start comes first: it sets the pages, puts
 * recording scripts in place of the desktop's openers and stores the window that PointAt and
 * ClickControl use. The scripts write into the run's folder, where Opened and OpenerEnvironment
 * read the results.
 */
#include "support/BrowserSession.h"

#include "platform/literals/StringLiterals.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTest>

// The control spans x 0 to 400 and y 40 to 240, so the point (100, 120) that ClickControl uses
// lies inside it; keep the two in step. Messages are encoded to stay one query: "hello a" arrives
// as /got?hello%20a.
QByteArray PageWith(const QByteArray& control, const QByteArray& head) {
    return "<!doctype html><html><head><title>Main</title><style>body{margin:0}"
           "a,button,img,textarea{position:absolute;left:0;top:40px;width:400px;height:200px;"
           "display:block;"
           "font-size:30px}</style>" +
           head +
           "</head><body><script>"
           "addEventListener('message', e => fetch('/got?' + encodeURIComponent(e.data)));"
           "addEventListener('pointermove', () => fetch('/pointer'));"
           "</script>" +
           control + "</body></html>";
}

// The query steers the page: /child?close1 takes the title "Child close1", posts "hello close1" to
// its opener, and closes after 300 ms because the query contains "close".
const QByteArray ChildPage =
    "<!doctype html><html><head><title>Child</title><script>"
    "document.title = 'Child ' + location.search.substring(1);"
    "if (window.opener) window.opener.postMessage('hello ' + location.search.substring(1), '*');"
    "if (location.search.includes('close')) setTimeout(() => window.close(), 300);"
    "</script></head><body>child</body></html>";

bool BrowserSession::Start(const QByteArray& page, const QString& title) {
    if (!desktop.Ready())
        return false;
    // Both pages are set before the program starts, as it asks for /main on its own once it runs.
    server.SetPage(u"/main"_s, page);
    server.SetPage(u"/child"_s, ChildPage);
    QDir(run.Folder()).mkpath(u"bin"_s);
    // The desktop's openers, for addresses and for mail.
    for (const QString& name : {u"xdg-open"_s, u"xdg-email"_s}) {
        QFile script(run.Folder() + u"/bin/"_s + name);
        script.open(QIODevice::WriteOnly);
        // The environment file is overwritten by each call and so shows the last one, while the
        // arguments are appended, a line for each call.
        script.write("#!/bin/sh\nenv > \"" + run.Folder().toUtf8() +
                     "/opener-environment\"\necho \"$@\" >> \"" + run.Folder().toUtf8() +
                     "/opened\"\n");
        script.close();
        // Without the execute permission the shell's search through PATH would pass the script
        // over.
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }
    // The folder goes in front so that these scripts are found before the system's openers of the
    // same names.
    run.SetEnvironment(u"PATH"_s, run.Folder() + u"/bin:"_s + qEnvironmentVariable("PATH"));
    QDir(run.Home()).mkpath(u"Downloads"_s);
    window = run.StartOn(server.Url(u"/main"_s, host), title, QSize(700, 500));
    if (window.isEmpty())
        return false;
    // The window can appear before the page is asked for, so the request is waited for separately.
    if (!QTest::qWaitFor([&] { return server.Requested(u"/main"_s); }, 20000)) {
        qWarning("the window came, but no request for the page in 20 s; the program wrote:\n%s\n"
                 "its threads:\n%s",
                 qPrintable(run.ErrorOutput()), qPrintable(run.Threads()));
        return false;
    }
    return true;
}

bool BrowserSession::PointAt(int x, int y) {
    if (!desktop.Activate(window))
        return false;
    // Moves reported earlier stay in the server's list, so only a count above this one shows that
    // the page saw a new move.
    const int before = server.Requests().count(u"/pointer"_s);
    QDeadlineTimer deadline(20000);
    // A pointer already there moves no more: one pixel aside every other time.
    for (int i = 0; !deadline.hasExpired(); ++i) {
        // For x = 100 the pointer goes to 100, 101, 100 and so on, each try getting 300 ms to be
        // reported.
        desktop.X(u"xdotool"_s, {u"mousemove"_s, u"--window"_s, window, QString::number(x + i % 2),
                                 QString::number(y)});
        if (QTest::qWaitFor([&] { return server.Requests().count(u"/pointer"_s) > before; }, 300))
            return true;
    }
    qWarning("the page never saw the pointer; the program wrote:\n%s",
             qPrintable(run.ErrorOutput()));
    return false;
}

bool BrowserSession::ClickControl(int button, const QString& modifier) {
    if (!PointAt(100, 120))
        return false;
    if (!modifier.isEmpty())
        desktop.X(u"xdotool"_s, {u"keydown"_s, modifier});
    // The pointer may have been left one pixel aside by PointAt, so it is placed again in the same
    // command as the click. The modifier is held around the click and released afterwards, or it
    // would affect later input.
    desktop.X(u"xdotool"_s, {u"mousemove"_s, u"--window"_s, window, u"100"_s, u"120"_s, u"click"_s,
                             QString::number(button)});
    if (!modifier.isEmpty())
        desktop.X(u"xdotool"_s, {u"keyup"_s, modifier});
    return true;
}

void BrowserSession::Key(const QString& target, const QString& key) {
    desktop.Activate(target);
    // No window is named here, so the key goes to whatever has the keyboard; that is why the
    // target is activated first.
    desktop.X(u"xdotool"_s, {u"key"_s, key});
}

QStringList BrowserSession::Windows(const QString& pattern) const {
    QStringList shown;
    for (const QString& w : desktop.SearchName(pattern))
        if (desktop.IsViewable(w))
            shown << w;
    return shown;
}

QString BrowserSession::Opened() const {
    QFile file(run.Folder() + u"/opened"_s);
    // No file means that no opener has run yet, which reads as an empty string.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

QStringList BrowserSession::OpenerEnvironment() const {
    QFile file(run.Folder() + u"/opener-environment"_s);
    return file.open(QIODevice::ReadOnly)
               ? QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)
               : QStringList();
}

bool BrowserSession::Answer(const QString& title, const QStringList& keys) {
    const QString box = run.WaitForWindow(title, 20000);
    if (box.isEmpty())
        return false;
    // Active and with the keyboard: what is typed next goes to the box.
    if (!desktop.Activate(box))
        return false;
    for (const QString& key : keys) {
        // The prefix is five characters long: "text:bob" types "bob", whereas "Return" is pressed
        // as a key.
        if (key.startsWith(u"text:"))
            desktop.X(u"xdotool"_s, {u"type"_s, u"--delay"_s, u"20"_s, key.mid(5)});
        else
            desktop.X(u"xdotool"_s, {u"key"_s, key});
    }
    return true;
}
