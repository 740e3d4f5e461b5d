#pragma once

#include "support/Desktop.h"
#include "support/ProgramWarnings.h"

#include <QHash>
#include <QProcess>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// The real program, copied into a folder of its own with a chosen dat.ini. When the run ends
// (its end of scope), a fault the program reported that the test did not name fails the test
// (ProgramWarnings), unless it failed already.
class ProgramRun {
  public:
    explicit ProgramRun(const Desktop& desktop);
    // The same, its folder made in `parent` (named as in the system's temporary folder).
    ProgramRun(const Desktop& desktop, const QString& parent);
    ~ProgramRun();

    QString Folder() const { return folder_.path(); }
    // The program's HOME: empty at start.
    QString Home() const { return home_; }
    // Its XDG_RUNTIME_DIR (the user's own, mode 700), outside Folder(): the socket there must
    // have a short path, whatever the folder's.
    QString Runtime() const { return runtime_; }
    // Runs in the HOME and runtime folder of another run: the same user's session.
    void ShareSession(const ProgramRun& other);
    // Makes this run's folder a site of the program in `installed`'s: the copy of the program
    // goes, a link "corvella" to the installed one takes its place, and starts go through it.
    void LinkToProgramOf(const ProgramRun& installed);
    // Writes dat.ini beside the program. Values are encoded as the program expects (936).
    void WriteSettings(const QList<std::pair<QString, QString>>& values);
    void WriteSettingsFile(const QByteArray& content);
    // Copies the shipped skin to a folder (the working directory by default).
    void InstallSkin(const QString& folder = QString());
    void SetWorkingDirectory(const QString& dir) { workingDirectory_ = dir; }
    void SetEnvironment(const QString& name, const QString& value) { extraEnv_[name] = value; }
    // Command-line arguments (the engine's switches, which may hold spaces).
    void SetArguments(const QStringList& arguments) { arguments_ = arguments; }
    // The program sees the files of `folder` laid over /etc (the organisation's policies in
    // corvella/managed/, a hosts file): it runs in a mount namespace of its own, so the
    // machine's /etc stays as it is. Root only (unshare, mount); Start fails otherwise.
    void LayOverEtc(const QString& folder) { etc_ = folder; }

    void Start();
    // More keys for the dat.ini StartOn writes.
    void AddSetting(const QString& key, const QString& value) {
        moreSettings_ << std::pair(key, value);
    }
    // The key's value in the dat.ini StartOn writes from now on, in place of what it had.
    void SetSetting(const QString& key, const QString& value);
    // The usual start: dat.ini with `title`, the address `url` and, when given, the outer
    // `size`; then the program, and its window. Returns the window's id, empty when none came
    // (ErrorOutput says why).
    QString StartOn(const QString& url, const QString& title, const QSize& size = QSize());
    QProcess& Process() { return process_; }
    // Another start of the same program, as a user's second launch: same folder, working
    // directory and environment (plus `environment`).
    std::unique_ptr<QProcess> StartAnother(const QHash<QString, QString>& environment = {}) const;
    QString ErrorOutput();
    // A fault of the program's (ProgramWarnings) that may come in this run, or that must:
    // a regular expression that matches part of its line.
    void AllowWarning(const QString& pattern) { warnings_.Allow(pattern); }
    void ExpectWarning(const QString& pattern) { warnings_.Expect(pattern); }
    // Waits until the program wrote a line to standard error that contains `text`.
    bool WaitForErrorOutput(const QString& text, int ms = 20000);
    // Waits for a visible top-level window whose title matches and returns its id. When none
    // comes in a wait of 10 s or more while the program runs, the test's output shows what its
    // threads are doing.
    QString WaitForWindow(const QString& titlePattern, int ms = 30000);
    // Exit code, or -1 when the program still runs after `ms` or crashed (the test's output
    // says which).
    int WaitForExit(int ms = 20000);
    // What each of the running program's threads is doing (gdb's backtraces), for a report.
    QString Threads() const;
    // Dismisses a message box with the Return key.
    void Dismiss(const QString& window);

    static QByteArray EncodeValue(const QString& text);

  private:
    const Desktop& desktop_;
    QProcessEnvironment Environment() const;

    QTemporaryDir folder_, runtimeFolder_;
    QString home_, runtime_;
    QString workingDirectory_;
    QHash<QString, QString> extraEnv_;
    QStringList arguments_;
    QString etc_;
    std::unique_ptr<QTemporaryDir> etcWork_;
    QList<std::pair<QString, QString>> moreSettings_;
    QProcess process_;
    QString errorOutput_;
    ProgramWarnings warnings_;
    bool started_ = false;
};
