#include "platform/forms/Application.h"

#include "platform/core/Exceptions.h"
#include "platform/desktop/Compositing.h"
#include "platform/desktop/SessionBusConnection.h"
#include "platform/desktop/SessionPlatform.h"
#include "platform/desktop/TerminationSignals.h"
#include "platform/desktop/WindowActivation.h"
#include "platform/forms/ErrorBox.h"
#include "platform/forms/FirstShowHold.h"
#include "platform/forms/GuardedApplication.h"
#include "platform/forms/StartOptions.h"
#include "platform/forms/Translations.h"
#include "platform/start/DeploymentFolder.h"
#include "platform/start/ProcessEnvironment.h"
#include "platform/start/StartupTimeline.h"
#include "settings/DeploymentStorage.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

TApplication* Application = nullptr;

namespace {
const QEvent::Type QuitMessage = static_cast<QEvent::Type>(QEvent::User + 1);
} // namespace

TApplication::TApplication(int& argc, char** argv) {
    Application = this;
    // The browser engine shares GL contexts with the window system.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    SessionPlatform::Choose();
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    Compositing::ChooseBeforeApplication(arguments);
    // The application object makes the first threads: the environment stays as it is now.
    ProcessEnvironment::Close();
    app_ = std::make_unique<GuardedApplication>(argc, argv,
                                                [this](const Exception& e) { ShowException(e); });
    SessionBusConnection::StartInBackground();
    StartupTimeline::Mark("application object");
    Translations::Install(app_.get());
    Compositing::Choose();
    StartupTimeline::Mark("compositing chosen");
    // Ended by the session or a terminal: the program's own exit, through the loop.
    terminationSignals_ = std::make_unique<TerminationSignals>([this] { Terminate(); });
    // The main form's close ends the program through Terminate, and a form hidden to the
    // tray must not end it.
    app_->setQuitOnLastWindowClosed(false);
    handle_ = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    handle_->resize(0, 0);
    connect(app_.get(), &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive)
                    minimized_ = false;
            });
}

TApplication::~TApplication() {
    delete mainForm_;
    mainForm_ = nullptr;
    while (!kept_.empty())
        kept_.pop_back();
    handle_.reset();
    Application = nullptr;
}

void TApplication::Initialize() {
    // Each deployment is an application of its own on the desktop: its windows' class
    // (WM_CLASS, Wayland's app id) and the desktop entry its launcher installs are named
    // after it, so task bars group and name each site apart. Its folders (the browser's
    // storage) are under the organisation's: ~/.local/share/corvella/<name>/ and so on.
    const QString name =
        Deployment::AppName(Deployment::Id(DeploymentFolder::OfThisStart().folder));
    QCoreApplication::setOrganizationName(Deployment::Organization());
    QCoreApplication::setApplicationName(name);
    QGuiApplication::setDesktopFileName(name);
}

void TApplication::BringBack(const QByteArray& startupId) {
    // Before the main form exists (a box of the first start still open), it shows anyway.
    if (!mainForm_)
        return;
    emit BringBackRequested();
    if (QWidget* window = mainForm_->Window(); window->isVisible())
        WindowActivation::Activate(window->windowHandle(), startupId);
}

int TApplication::Run() {
    // A start in the tray shows nothing until the tray icon is clicked.
    const std::optional<TWindowState> firstShow =
        mainForm_ ? StartOptions::FirstShow() : std::nullopt;
    FirstShowHold::Pass(firstShow.has_value());
    if (terminated_)
        return 0;
    if (firstShow) {
        mainForm_->ShowAtStart(*firstShow);
        StartupTimeline::Mark("window shown");
    }
    if (terminated_)
        return 0;
    return app_->exec();
}

void TApplication::Terminate() {
    QCoreApplication::postEvent(this, new QEvent(QuitMessage));
}

bool TApplication::event(QEvent* e) {
    if (e->type() == QuitMessage) {
        terminated_ = true;
        QCoreApplication::exit(0);
        return true;
    }
    return QObject::event(e);
}

void TApplication::ProcessMessages() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::Minimize() {
    if (minimized_)
        return;
    minimized_ = true;
    if (mainForm_ && !mainForm_->Window()->isMinimized())
        mainForm_->Window()->showMinimized();
    minimizeListeners_.NotifyNewestFirst([this](const auto& call) { Dispatch(call); });
}

void TApplication::MainFormMinimized() {
    QMetaObject::invokeMethod(this, &TApplication::Minimize, Qt::QueuedConnection);
}

void TApplication::Dispatch(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const Exception& e) {
        ShowException(e);
    } catch (const std::exception& e) {
        ShowException(Exception(QString::fromUtf8(e.what())));
    }
}

void TApplication::ShowException(const Exception& e) {
    QWidget* owner = QApplication::activeWindow();
    ErrorBox::Show(e, Title, owner ? owner : handle_.get());
}
