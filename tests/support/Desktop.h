// Test support: a private X desktop (Xvfb, optionally openbox and trayer, started through
// scripts/test-desktop as the run and test scripts start theirs), the X tools to
// drive it, a local HTTP server, and the real program started in a folder of its own.
#pragma once

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QTcpServer>
#include <QTemporaryDir>
#include <memory>

class Desktop {
  public:
    struct Options {
        bool windowManager = true;
        bool trayHost = true;
        QStringList trayArguments; // replaces the default placement of the tray host
    };
    Desktop();
    explicit Desktop(const Options& options);
    ~Desktop();

    bool Ready() const { return ready_; }
    QString Display() const { return display_; }
    QProcessEnvironment Environment() const;

    // Runs an X tool on this desktop and returns its standard output, trimmed.
    QString X(const QString& program, const QStringList& arguments) const;
    QStringList SearchName(const QString& pattern) const;
    QStringList SearchClass(const QString& pattern) const;
    // Geometry of a window including the window manager's frame.
    QRect FrameGeometry(const QString& window) const;
    // Geometry of the window itself (client), in root coordinates.
    QRect Geometry(const QString& window) const;
    bool IsViewable(const QString& window) const;
    // Top-level windows the window manager lists (what a taskbar shows).
    QStringList ClientList() const;
    QString ActiveWindow() const;
    QImage Screenshot() const;
    QString Property(const QString& window, const QString& name) const;

    void StartTrayHost();
    void StopTrayHost();
    void StartWindowManager();
    void StopWindowManager();
    // The icon of a program in the tray host: the small window of that class.
    QString TrayIconWindow(const QString& programClass) const;

  private:
    bool ready_ = false;
    QString display_;
    Options options_;
    // Process ids of the desktop's pieces, as scripts/test-desktop started them.
    QString xvfb_, windowManager_, trayHost_;
};

// A local HTTP server. Serves pages from a table and records every request path.
class PageServer : public QTcpServer {
    Q_OBJECT
  public:
    PageServer();
    QString Url(const QString& path) const;
    void SetPage(const QString& path, const QByteArray& html) { pages_[path] = html; }
    QStringList Requests() const { return requests_; }
    bool Requested(const QString& prefix) const;

  private:
    QHash<QString, QByteArray> pages_;
    QStringList requests_;
};

// The real program, copied into a folder of its own with a chosen dat.ini.
class ProgramRun {
  public:
    explicit ProgramRun(const Desktop& desktop);
    ~ProgramRun();

    QString Folder() const { return folder_.path(); }
    // The program's HOME: empty at start.
    QString Home() const { return folder_.filePath(QStringLiteral("home")); }
    // Writes dat.ini beside the program. Values are encoded as the program expects (936).
    void WriteSettings(const QList<std::pair<QString, QString>>& values);
    void WriteSettingsFile(const QByteArray& content);
    // Copies the shipped skin to a folder (the working directory by default).
    void InstallSkin(const QString& folder = QString());
    void SetWorkingDirectory(const QString& dir) { workingDirectory_ = dir; }
    void SetEnvironment(const QString& name, const QString& value) { extraEnv_[name] = value; }

    void Start();
    QProcess& Process() { return process_; }
    QString ErrorOutput();
    // Waits until the program wrote a line to standard error that contains `text`.
    bool WaitForErrorOutput(const QString& text, int ms = 20000);
    // Waits for a visible top-level window whose title matches and returns its id.
    QString WaitForWindow(const QString& titlePattern, int ms = 30000);
    // Exit code, or -1 on timeout/crash.
    int WaitForExit(int ms = 20000);
    // Dismisses a message box with the Return key.
    void Dismiss(const QString& window);

    static QByteArray EncodeValue(const QString& text);

  private:
    const Desktop& desktop_;
    QTemporaryDir folder_;
    QString workingDirectory_;
    QHash<QString, QString> extraEnv_;
    QProcess process_;
    QString errorOutput_;
};

// Pumps events while waiting, so that the page server keeps answering.
bool WaitUntil(const std::function<bool()>& condition, int ms);
