/*
 * Starts the pieces of an X desktop through an outside script, keeps their process ids as text and
 * stops them by those ids. The constructor settles the display first, because the window manager,
 * the tray host and the X tools all get it through Environment(). Nearly all queries go through
 * X(), which blocks until the tool ends, and are answered by reading what the tool printed. Window
 * ids travel as decimal text, the form xdotool prints. The methods that change a window poll
 * afterwards until the desktop shows the result or a time limit is reached.
 */
#include "support/Desktop.h"

#include "platform/literals/StringLiterals.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QTest>
#include <initializer_list>
#include <unistd.h>

namespace {

// Starts one piece of the desktop through the one script that starts test desktops, and
// returns what the script printed (its process id; for the X server the display too).
QString StartPiece(const QStringList& arguments, const QProcessEnvironment& env) {
    QProcess script;
    script.setProcessEnvironment(env);
    script.setStandardErrorFile(QProcess::nullDevice());
    script.start(QStringLiteral(CORVELLA_SOURCE_DIR "/scripts/test-desktop"), arguments);
    // The script has to end by itself and leave the piece running behind it: a script still going
    // after 30 seconds counts as failed and is killed when the QProcess is destroyed.
    if (!script.waitForFinished(30000) || script.exitStatus() != QProcess::NormalExit ||
        script.exitCode() != 0) {
        qWarning("test-desktop %s did not come up", qPrintable(arguments.join(u' ')));
        return QString();
    }
    return QString::fromLatin1(script.readAllStandardOutput()).trimmed();
}

// Stops the pieces named by process id, all together.
void StopPieces(std::initializer_list<QString*> pids) {
    QStringList arguments{u"stop"_s};
    for (QString* pid : pids) {
        // An empty id is a piece that never started or is already stopped. Clearing each id makes
        // a second stop do nothing.
        if (!pid->isEmpty())
            arguments << *pid;
        pid->clear();
    }
    // The word "stop" is itself an argument, so a size of 1 means that no piece is left to stop.
    if (arguments.size() > 1)
        QProcess::execute(QStringLiteral(CORVELLA_SOURCE_DIR "/scripts/test-desktop"), arguments);
}

} // namespace

Desktop::Desktop() : Desktop(Options{}) {}

Desktop::Desktop(const Options& options) : options_(options) {
    // On a given display only the tray host can be started. The ids of the server and the window
    // manager stay empty, so the destructor leaves both alone.
    if (!options_.display.isEmpty()) {
        display_ = options_.display;
        ready_ = true;
        if (options_.trayHost)
            StartTrayHost();
        return;
    }
    // A display number not used before in this process, so that nothing of an earlier
    // desktop (a server still shutting down, its clients) can meet this one.
    static int used = 0;
    // The process id picks a block of ten numbers: process 4217 begins at 300 + 17 * 10 = 470, and
    // its next desktop at 471.
    const int first = 300 + (getpid() % 100) * 10 + used++;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!options_.screen.isEmpty())
        env.insert(u"CORVELLA_TEST_SCREEN"_s, options_.screen);
    const QStringList started = StartPiece({u"xserver"_s, QString::number(first)}, env).split(u' ');
    // The display and the process id are expected. A failed start returns an empty text, which
    // does not split in two, and the desktop stays not ready.
    if (started.size() != 2)
        return;
    display_ = started[0];
    xvfb_ = started[1];
    // The script may settle on a later number than the one asked for. Asked for 470 and answered
    // ":473", `used` goes from 1 to 4, so the next desktop asks for 474.
    used += display_.mid(1).toInt() - first;
    ready_ = true;
    if (options_.windowManager)
        StartWindowManager();
    // StartWindowManager clears ready_ when it fails. A tray host that fails leaves ready_ as it
    // is.
    if (!ready_)
        return;
    if (options_.trayHost)
        StartTrayHost();
}

Desktop::~Desktop() {
    StopPieces({&trayHost_, &windowManager_, &xvfb_});
}

QProcessEnvironment Desktop::Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"DISPLAY"_s, display_);
    // Inserted last, so the options win over the system's variables and even over DISPLAY.
    for (auto it = options_.environment.cbegin(); it != options_.environment.cend(); ++it)
        env.insert(it.key(), it.value());
    return env;
}

void Desktop::StartWindowManager() {
    windowManager_ = StartPiece({u"wm"_s}, Environment());
    ready_ = !windowManager_.isEmpty();
}

void Desktop::StopWindowManager() {
    StopPieces({&windowManager_});
}

void Desktop::StartTrayHost() {
    trayHost_ = StartPiece(QStringList{u"tray"_s} + options_.trayArguments, Environment());
}

void Desktop::StopTrayHost() {
    StopPieces({&trayHost_});
}

QString Desktop::X(const QString& program, const QStringList& arguments) const {
    QProcess process;
    process.setProcessEnvironment(Environment());
    process.start(program, arguments);
    // A tool that fails or runs longer than this is not reported: the caller gets what was printed
    // so far, which may be empty.
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QStringList Desktop::SearchName(const QString& pattern) const {
    return X(u"xdotool"_s, {u"search"_s, u"--name"_s, pattern}).split(u'\n', Qt::SkipEmptyParts);
}

QStringList Desktop::SearchClass(const QString& pattern) const {
    return X(u"xdotool"_s, {u"search"_s, u"--class"_s, pattern}).split(u'\n', Qt::SkipEmptyParts);
}

QStringList Desktop::SearchInstance(const QString& pattern) const {
    return X(u"xdotool"_s, {u"search"_s, u"--classname"_s, pattern})
        .split(u'\n', Qt::SkipEmptyParts);
}

namespace {
int Field(const QString& text, const QString& label) {
    // The minus sign is allowed because a window can lie left of or above the screen. A missing
    // label gives -1, so a window that is gone has a negative size, which the size checks below
    // refuse.
    const QRegularExpression re(QRegularExpression::escape(label) + u":\\s*(-?\\d+)"_s);
    const auto match = re.match(text);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}
} // namespace

QRect Desktop::FrameGeometry(const QString& window) const {
    // _NET_FRAME_EXTENTS: left, right, top, bottom.
    const QStringList extents =
        Property(window, u"_NET_FRAME_EXTENTS"_s).split(u',', Qt::SkipEmptyParts);
    const QRect client = Geometry(window);
    if (extents.size() != 4)
        return client;
    // The property's order differs from that of adjusted(), hence the indexes 0, 2, 1, 3. A
    // 640x480 client at (101, 120) with extents 1, 1, 20, 5 gives a 642x505 frame at (100, 100).
    return client.adjusted(-extents[0].trimmed().toInt(), -extents[2].trimmed().toInt(),
                           extents[1].trimmed().toInt(), extents[3].trimmed().toInt());
}

QRect Desktop::Geometry(const QString& window) const {
    const QString info = X(u"xwininfo"_s, {u"-id"_s, window});
    return QRect(Field(info, u"Absolute upper-left X"_s), Field(info, u"Absolute upper-left Y"_s),
                 Field(info, u"Width"_s), Field(info, u"Height"_s));
}

bool Desktop::IsViewable(const QString& window) const {
    return X(u"xwininfo"_s, {u"-id"_s, window}).contains(u"IsViewable"_s);
}

QString Desktop::ShownMenu(const QString& program, const QStringList& others) const {
    for (const QString& w : SearchInstance(u"^%1$"_s.arg(program))) {
        const QRect r = Geometry(w);
        // The size limits tell a short menu from the program's larger windows and from tiny ones.
        if (!others.contains(w) && IsViewable(w) && r.height() > 10 && r.height() < 80 &&
            r.width() > 20)
            return w;
    }
    return {};
}

QString Desktop::Property(const QString& window, const QString& name) const {
    const QStringList target =
        window == u"-root" ? QStringList{u"-root"_s} : QStringList{u"-id"_s, window};
    const QString out = X(u"xprop"_s, target + QStringList{name});
    if (out.contains(u"not found"_s) || out.contains(u"no such atom"_s))
        return QString();
    // "NAME(TYPE) = value" or, for window lists, "NAME(TYPE): window id # value".
    const auto type = out.indexOf(u')');
    if (type < 0 || type + 1 >= out.size())
        return QString();
    // What follows the type is kept as xprop prints it: texts keep their quotes, and window lists
    // keep "window id # ".
    QString value = out.mid(type + 1).trimmed();
    if (value.startsWith(u'=') || value.startsWith(u':'))
        value.remove(0, 1);
    return value.trimmed();
}

QStringList Desktop::ClientList() const {
    QStringList ids;
    for (const QString& hex : Property(u"-root"_s, u"_NET_CLIENT_LIST"_s)
                                  .remove(u"window id # "_s)
                                  .split(u", "_s, Qt::SkipEmptyParts))
        ids << QString::number(hex.trimmed().toULongLong(nullptr, 16));
    return ids;
}

QString Desktop::ActiveWindow() const {
    return X(u"xdotool"_s, {u"getactivewindow"_s});
}

QString Desktop::InputFocus() const {
    return X(u"xdotool"_s, {u"getwindowfocus"_s});
}

bool Desktop::Activate(const QString& window) const {
    // The deadline is looked at only after a try, so there is at least one, and the last may run
    // past the ten seconds.
    QDeadlineTimer deadline(10000);
    do {
        X(u"xdotool"_s, {u"windowactivate"_s, u"--sync"_s, window});
        if (QTest::qWaitFor([&] { return ActiveWindow() == window && InputFocus() == window; },
                            1000))
            return true;
    } while (!deadline.hasExpired());
    return false;
}

QImage Desktop::Screenshot() const {
    QProcess process;
    process.setProcessEnvironment(Environment());
    process.start(u"import"_s, {u"-window"_s, u"root"_s, u"png:-"_s});
    // Read as raw bytes and not through X(), whose decoding and trimming would spoil the PNG.
    process.waitForFinished(20000);
    return QImage::fromData(process.readAllStandardOutput(), "PNG");
}

QString Desktop::TrayIconWindow(const QString& program) const {
    for (const QString& window : SearchInstance(u"^"_s + program + u"$"_s)) {
        const QRect r = Geometry(window);
        // The tray host gives icons a cell of about its own height.
        if (r.width() > 0 && r.width() <= 40 && r.height() > 0 && r.height() <= 40 &&
            IsViewable(window))
            return window;
    }
    return QString();
}

bool Desktop::HideToTray(const QString& window) const {
    // `window` must be the decimal id: ClientList() would never contain a hexadecimal one, and the
    // wait below would end as soon as the window is unmapped.
    X(u"xdotool"_s, {u"windowminimize"_s, window});
    // Unmapped comes first (iconified); hidden to the tray is when the window manager no
    // longer lists it. A tray click before that would race the program's own hiding.
    return QTest::qWaitFor([&] { return !IsViewable(window) && !ClientList().contains(window); },
                           10000);
}

bool Desktop::RestoreFromTray(const QString& window) const {
    QString icon;
    if (!QTest::qWaitFor([&] { return !(icon = TrayIconWindow(u"corvella"_s)).isEmpty(); }, 10000))
        return false;
    // With --window the position counts from the icon's own corner, so the click lands on it
    // wherever the tray host put it.
    X(u"xdotool"_s, {u"mousemove"_s, u"--window"_s, icon, u"10"_s, u"10"_s, u"click"_s, u"1"_s});
    return QTest::qWaitFor([&] { return IsViewable(window); }, 10000);
}
