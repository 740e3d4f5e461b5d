// The application object: title, main form, termination, the minimise operation and the
// message loop. One per process, reachable as `Application`.
#pragma once

#include "platform/forms/CustomForm.h"
#include "platform/forms/Events.h"

#include <QApplication>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class Exception;
class SingleInstance;
class TerminationSignals;

class TApplication : public QObject {
    Q_OBJECT
  public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    // Names the application after its deployment: its windows' class, its desktop entry.
    void Initialize();
    // Another start of this deployment already runs: it is asked to bring its window back,
    // and the exit code of this start is returned (0 once it took over). Without one, nothing
    // is returned and this start runs, taking later starts' requests.
    std::optional<int> HandOverToRunningProgram();
    // Set by the main block, as the design has it; nothing reads it: on the desktops here the
    // main form is an ordinary top-level window and carries its own task bar button anyway.
    bool MainFormOnTaskBar = false;
    QString Title;

    // The main form's window; nullptr before the first form exists.
    QWidget* MainForm() const { return mainForm_ ? mainForm_->Window() : nullptr; }

    // Creates a form; the first form created becomes the main form. A failure during the
    // form's construction propagates to the caller.
    template <class Form> void CreateForm(Form** reference) {
        Form* form = nullptr;
        try {
            form = new Form(reference);
        } catch (...) {
            *reference = nullptr;
            throw;
        }
        if (!mainForm_)
            mainForm_ = form;
    }

    // Shows the main form and runs the message loop until the quit message is taken.
    // Returns the exit code.
    int Run();

    // Posts the quit message. Nothing else changes until the loop takes it.
    void Terminate();
    bool Terminated() const { return terminated_; }

    // Handles every event that is already waiting, then returns.
    void ProcessMessages();

    // Minimises the application: nothing when it already counts as minimised; otherwise
    // marks it, minimises the main form, then notifies OnMinimize listeners, the most
    // recently registered first.
    void Minimize();
    // The main form is back on screen: the application no longer counts as minimised, even
    // where the window system did not make it active.
    void MainFormRestored() { minimized_ = false; }
    // Brings the main form back as a click on the tray icon does, and gives it the focus: for
    // a request that came from elsewhere (another start, a desktop notification).
    // `startupId` is the requester's startup-notification id, if it has one.
    void BringBack(const QByteArray& startupId = QByteArray());
    void AddMinimizeListener(QObject* owner, std::function<void()> listener);
    void RemoveMinimizeListener(QObject* owner);

    // Runs an event handler. An exception that escapes it is shown in the standard error box
    // and discarded.
    void Dispatch(const std::function<void()>& handler);
    void ShowException(const Exception& e);

  signals:
    // BringBack: what a click on the tray icon does is to happen.
    void BringBackRequested();

  private:
    bool event(QEvent* e) override;

    std::unique_ptr<QApplication> app_;
    std::unique_ptr<TerminationSignals> terminationSignals_;
    // The hidden application window the design has: made, never shown, used by nothing.
    std::unique_ptr<QWidget> handle_;
    SingleInstance* singleInstance_ = nullptr;
    QByteArray startupId_;
    TCustomForm* mainForm_ = nullptr;
    bool terminated_ = false;
    bool minimized_ = false;
    struct Listener {
        QPointer<QObject> owner;
        std::function<void()> call;
    };
    std::vector<Listener> minimizeListeners_;
};

extern TApplication* Application;

// The last-resort report for an error nobody handled: a task-modal "Application Error" box.
void ShowLastResortError(const std::exception& e);
