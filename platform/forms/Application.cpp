#include "platform/forms/Application.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Logging.h"
#include "platform/desktop/Compositing.h"
#include "platform/desktop/SessionBusConnection.h"
#include "platform/desktop/SessionPlatform.h"
#include "platform/desktop/SingleInstance.h"
#include "platform/desktop/StartupTimeline.h"
#include "platform/desktop/TerminationSignals.h"
#include "platform/desktop/WindowActivation.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/FormsLog.h"
#include "settings/Deployment.h"

#include <QEvent>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QWidget>
#include <cstdlib>

TApplication* Application = nullptr;

namespace {

const QEvent::Type QuitMessage = static_cast<QEvent::Type>(QEvent::User + 1);

// The last guard: no exception may unwind through Qt's own code.
class GuardedApplication : public QApplication {
  public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const Exception& e) {
            if (Application)
                Application->ShowException(e);
        } catch (const std::exception& e) {
            if (Application)
                Application->ShowException(Exception(QString::fromUtf8(e.what())));
        }
        return false;
    }
};

// The user's language for the program's own texts (compiled in; English, the source, when
// there is no catalogue for it) and for Qt's dialogs and the browser's menus (Qt's own
// catalogues, where the system has them). The texts fixed by the program's design are never
// translated.
void InstallTranslators(QCoreApplication* app) {
    const QLocale locale = QLocale::system();
    const QString qtCatalogues = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const std::pair<const char*, QString> catalogues[] = {
        {"corvella", QStringLiteral(":/i18n")},
        {"qtbase", qtCatalogues},
        {"qtwebengine", qtCatalogues},
    };
    for (const auto& [name, folder] : catalogues) {
        auto* translator = new QTranslator(app);
        bool loaded =
            translator->load(locale, QString::fromLatin1(name), QStringLiteral("_"), folder);
        // Chinese of other regions (Singapore, Hong Kong, Macao): the catalogue of its script.
        if (!loaded && locale.language() == QLocale::Chinese)
            loaded = translator->load(QString::fromLatin1(name) +
                                          (locale.script() == QLocale::TraditionalChineseScript
                                               ? u"_zh_TW"_qs
                                               : u"_zh_CN"_qs),
                                      folder);
        if (loaded)
            app->installTranslator(translator);
        else
            delete translator;
    }
}

// Text of the standard error box: the message, with "." added when its last character
// sorts above ".".
QString ErrorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

} // namespace

TApplication::TApplication(int& argc, char** argv) {
    Application = this;
    Logging::Install();
    // The browser engine shares GL contexts with the window system.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    SessionPlatform::Choose();
    // Qt takes the launcher's startup-notification id out of the environment as it starts.
    startupId_ = qgetenv("DESKTOP_STARTUP_ID");
    app_ = std::make_unique<GuardedApplication>(argc, argv);
    SessionBusConnection::StartInBackground();
    StartupTimeline::Mark("application object");
    InstallTranslators(app_.get());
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
    handle_.reset();
    Application = nullptr;
}

void TApplication::Initialize() {
    // Each deployment is an application of its own on the desktop: its windows' class
    // (WM_CLASS, Wayland's app id) and the desktop entry its launcher installs are named
    // after it, so task bars group and name each site apart. Its folders (the browser's
    // storage) are under the organisation's: ~/.local/share/corvella/<name>/ and so on.
    const QString name = Deployment::AppName(Deployment::Id(Deployment::Folder()));
    QCoreApplication::setOrganizationName(Deployment::Organization());
    QCoreApplication::setApplicationName(name);
    QGuiApplication::setDesktopFileName(name);
}

std::optional<int> TApplication::HandOverToRunningProgram() {
    singleInstance_ = new SingleInstance(QCoreApplication::applicationName(), this);
    switch (singleInstance_->Claim(startupId_)) {
    case SingleInstance::Outcome::HandedOver:
        return 0;
    case SingleInstance::Outcome::NoAnswer:
        qCWarning(lcForms) << "this deployment is already running but does not answer; not "
                              "starting it twice";
        return 1;
    case SingleInstance::Outcome::First:
        break;
    }
    StartupTimeline::Mark("running alone");
    connect(singleInstance_, &SingleInstance::Activated, this,
            [this](const QByteArray& startupId) { BringBack(startupId); });
    return std::nullopt;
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
    if (mainForm_) {
        // Linux launchers pass no show command; CORVELLA_SHOW stands in for it. "tray" starts
        // in the tray (at login): the window is built and its page loads, and it first shows
        // when the tray icon is clicked.
        const QByteArray show = qgetenv("CORVELLA_SHOW").toLower();
        if (show == "minimized" || show == "minimised")
            mainForm_->ShowAtStart(wsMinimized);
        else if (show == "maximized" || show == "maximised")
            mainForm_->ShowAtStart(wsMaximized);
        else if (show != "tray")
            mainForm_->ShowAtStart(wsNormal);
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
    const auto listeners = minimizeListeners_;
    for (auto it = listeners.rbegin(); it != listeners.rend(); ++it)
        if (it->owner)
            Dispatch(it->call);
}

void TApplication::AddMinimizeListener(QObject* owner, std::function<void()> listener) {
    minimizeListeners_.push_back({owner, std::move(listener)});
}

void TApplication::RemoveMinimizeListener(QObject* owner) {
    std::erase_if(minimizeListeners_, [owner](const Listener& l) { return l.owner == owner; });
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
    MessageBox(owner ? owner : handle_.get(), ErrorBoxText(e.Message()), Title,
               QMessageBox::Critical);
}

void ShowLastResortError(const std::exception& e) {
    const auto* known = dynamic_cast<const Exception*>(&e);
    const QString className = QString::fromLatin1(known ? known->ClassName() : "Exception");
    QString message = known ? known->Message() : QString::fromUtf8(e.what());
    if (!message.endsWith(u'.'))
        message += u'.';
    const auto address = reinterpret_cast<quintptr>(known ? known->Address() : nullptr);
    const QString text =
        QStringLiteral("Exception %1 in module %2 at %3.\n%4\n")
            .arg(className, QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
                 QStringLiteral("%1").arg(address, 16, 16, QChar(u'0')).toUpper(), message);
    MessageBox(nullptr, text, QStringLiteral("Application Error"), QMessageBox::Critical);
}
