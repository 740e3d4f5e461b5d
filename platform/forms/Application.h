// The application object: the program's life, from its start to the end of its message loop.
// It holds the title, the main form and the hidden application window, runs the loop, ends
// it on a termination request, carries out the minimise operation and reports exceptions
// that escape a handler in the standard error box. One per process, reachable as
// `Application`.
#pragma once

#include "platform/forms/CustomForm.h"
#include "platform/forms/ListenerList.h"
#include "platform/forms/MainFormOwner.h"

#include <QByteArray>
#include <QObject>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class Exception;
class QApplication;
class TerminationSignals;

class TApplication : public QObject, private TMainFormOwner {
    Q_OBJECT
  public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    // Names the application after its deployment: its windows' class, its desktop entry.
    void Initialize();
    // Set by the main block, as the design has it; nothing reads it: on the desktops here the
    // main form is an ordinary top-level window and carries its own task bar button anyway.
    bool MainFormOnTaskBar = false;
    QString Title;

    // The main form's window; nullptr before the first form exists.
    QWidget* MainForm() const { return mainForm_ ? mainForm_->Window() : nullptr; }

    // Creates a form from `reference` and `args`, then runs its OnCreate (an exception from
    // it goes to the standard error box, and the form stays); the first form created becomes
    // the main form. A failure during the form's construction propagates to the caller.
    template <class Form, class... Args> void CreateForm(Form** reference, Args&&... args) {
        Form* form = nullptr;
        try {
            form = new Form(reference, std::forward<Args>(args)...);
        } catch (...) {
            *reference = nullptr;
            throw;
        }
        Dispatch([form] { form->DoCreate(); });
        if (!mainForm_) {
            mainForm_ = form;
            form->BecomeMainForm(*this);
        }
    }

    // Keeps `object` (the browser the forms share) until the end: it goes after every form and
    // before the application's own end, while the browser engine still runs, so that what
    // the engine holds for it (the site's cookies and storage) is written out. The engine's
    // context ends with the application object, before the object's children go.
    void KeepUntilEnd(std::unique_ptr<QObject> object) { kept_.push_back(std::move(object)); }

    // Shows the main form as the start options say and runs the message loop until the quit
    // message is taken. Returns the exit code.
    int Run();

    // Posts the quit message. Nothing else changes until the loop takes it.
    void Terminate();

    // Handles every event that is already waiting, then returns.
    void ProcessMessages();

    // Minimises the application: nothing when it already counts as minimised; otherwise
    // marks it, minimises the main form, then notifies OnMinimize listeners, the most
    // recently registered first.
    void Minimize();
    // Brings the main form back as a click on the tray icon does, and gives it the focus: for
    // a request that came from elsewhere (another start, a desktop notification).
    // `startupId` is the requester's startup-notification id, if it has one.
    void BringBack(const QByteArray& startupId = QByteArray());
    void AddMinimizeListener(QObject* owner, std::function<void()> listener) {
        minimizeListeners_.Add(owner, std::move(listener));
    }
    void RemoveMinimizeListener(QObject* owner) { minimizeListeners_.Remove(owner); }

    // Runs an event handler. An exception that escapes it is shown in the standard error box
    // and discarded.
    void Dispatch(const std::function<void()>& handler);
    // The standard error box, owned by the active window, or else the hidden application
    // window.
    void ShowException(const Exception& e);

  signals:
    // BringBack: what a click on the tray icon does is to happen.
    void BringBackRequested();

  private:
    bool event(QEvent* e) override;
    // What the main form reports. Its close ends the program (through Terminate); once back
    // on screen the application no longer counts as minimised, even where the window system
    // did not make it active; a minimise the window system reports goes through Minimize,
    // once, outside the form's event.
    void MainFormClosed() override { Terminate(); }
    void MainFormRestored() override { minimized_ = false; }
    void MainFormMinimized() override;

    std::unique_ptr<QApplication> app_;
    std::unique_ptr<TerminationSignals> terminationSignals_;
    // The hidden application window the design has: never shown; it owns the error box when
    // no window of the program is active.
    std::unique_ptr<QWidget> handle_;
    TCustomForm* mainForm_ = nullptr;
    std::vector<std::unique_ptr<QObject>> kept_;
    bool terminated_ = false;
    bool minimized_ = false;
    ListenerList minimizeListeners_;
};

extern TApplication* Application;
