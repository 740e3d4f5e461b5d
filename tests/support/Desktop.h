// Test support: a private X desktop (Xvfb, optionally openbox and trayer, started through
// scripts/test-desktop as the run and test scripts start theirs) and the X tools to drive it.
#pragma once

#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QStringList>

class Desktop {
  public:
    struct Options {
        bool windowManager = true;
        bool trayHost = true;
        QStringList trayArguments; // replaces the default placement of the tray host
        QString screen;            // the X screen's size, "WxH"; 1280x1024 when empty
        // An X display that is already there (a compositor's XWayland) instead of a new X
        // server, with what its clients need in their environment; no window manager then.
        QString display;
        QHash<QString, QString> environment;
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
    // Windows by the class (WM_CLASS's second part: the program's deployment) or by the
    // instance name (its first part: the program's executable name).
    QStringList SearchClass(const QString& pattern) const;
    QStringList SearchInstance(const QString& pattern) const;
    // Geometry of a window including the window manager's frame.
    QRect FrameGeometry(const QString& window) const;
    // Geometry of the window itself (client), in root coordinates.
    QRect Geometry(const QString& window) const;
    bool IsViewable(const QString& window) const;
    // Top-level windows the window manager lists (what a taskbar shows).
    QStringList ClientList() const;
    QString ActiveWindow() const;
    // The window that has the keyboard (X's input focus): the top-level window it is in.
    QString InputFocus() const;
    // Makes `window` the active one, as a click on it would, and waits until the window
    // manager says it is and it has the keyboard, so that keys sent next go to it (under load
    // an activation can be lost; it is asked again).
    bool Activate(const QString& window) const;
    QImage Screenshot() const;
    QString Property(const QString& window, const QString& name) const;

    void StartTrayHost();
    void StopTrayHost();
    void StartWindowManager();
    void StopWindowManager();
    // The icon of a program in the tray host: the small window of that instance name.
    QString TrayIconWindow(const QString& program) const;
    // The menu a program of that instance name shows (a small pop-up window of its own, not
    // one of `others`); empty while none is shown.
    QString ShownMenu(const QString& program, const QStringList& others) const;
    // Minimises a window as the window manager's iconify does and waits until it is hidden to
    // the tray: unmapped and gone from the window manager's list.
    bool HideToTray(const QString& window) const;
    // Clicks the program's icon in the embedding tray host and waits until `window` is shown.
    bool RestoreFromTray(const QString& window) const;

  private:
    bool ready_ = false;
    QString display_;
    Options options_;
    // Process ids of the desktop's pieces, as scripts/test-desktop started them.
    QString xvfb_, windowManager_, trayHost_;
};
