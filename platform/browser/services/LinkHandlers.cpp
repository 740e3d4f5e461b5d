#include "platform/browser/services/LinkHandlers.h"

#include "platform/browser/logic/BrowserLog.h"
#include "platform/browser/services/MainView.h"
#include "platform/browser/services/SiteQuestion.h"
#include "platform/literals/StringLiterals.h"
#include "platform/network/OutsideAddress.h"
#include "platform/start/LinkHandler.h"
#include "settings/DeploymentStorage.h"
#include "tools/Launcher.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <QWidget>

namespace {

// A site as the box names it: scheme, host and a port other than the scheme's own.
QString SiteOf(const QUrl& url) {
    return url.toString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery |
                        QUrl::RemoveFragment | QUrl::StripTrailingSlash);
}

// The template as the site wrote it: the engine hands it over as an address, in which the
// "%s" of the template may stand escaped.
QString PatternOf(const QUrl& origin) {
    QString pattern = origin.toString(QUrl::FullyEncoded);
    if (!pattern.contains(u"%s"_s))
        if (const qsizetype at = pattern.indexOf(u"%25s"_s); at >= 0)
            pattern.replace(at, 4, u"%s"_s);
    return pattern;
}

} // namespace

LinkHandlers::LinkHandlers(const QUrl& address, const QStringList& sites, const QString& appName,
                           const MainView& main, QObject* parent)
    : QObject(parent), address_(address), sites_(sites), appName_(appName), main_(main) {}

QString LinkHandlers::Question(const QString& name, const QString& scheme) {
    return tr("Let %1 open %2: links?").arg(name, scheme);
}

QString LinkHandlers::Refusal(const QUrl& document, const QString& scheme,
                              const QString& pattern) const {
    if (!LinkHandler::SchemeAllowed(scheme))
        return u"this program lets sites handle mailto: and web+ links only"_s;
    if (!LinkHandler::PatternAllowed(pattern))
        return u"its page for them is not a web address with %s in it"_s;
    const QUrl page = LinkHandler::Fill(pattern, QUrl(scheme + u":x"_s));
    if (const QString why = OutsideAddress::Refusal(page, address_, sites_); !why.isEmpty())
        return why;
    // The top document's own: a frame of another site asks for a template of its own site.
    if (SiteOf(document) != SiteOf(page))
        return u"it was not asked by the page's top document (%1)"_s.arg(SiteOf(document));
    return QString();
}

void LinkHandlers::Watch(QWebEnginePage* page) {
    connect(page, &QWebEnginePage::registerProtocolHandlerRequested, this,
            [this, page](QWebEngineRegisterProtocolHandlerRequest request) {
                // The engine hands a page's request over whether or not the user did anything:
                // whether the user's click or key came just before it is the page's transient
                // activation, read in the program's own script world, which no page script sets.
                page->runJavaScript(
                    u"navigator.userActivation.isActive"_s, QWebEngineScript::ApplicationWorld,
                    [self = QPointer(this), guard = QPointer(page), request](const QVariant& on) {
                        if (self && guard)
                            self->Request(guard, request, on.toBool());
                    });
            });
}

void LinkHandlers::Request(QWebEnginePage* page, QWebEngineRegisterProtocolHandlerRequest request,
                           bool userActed) {
    const QString scheme = request.scheme();
    const QString pattern = PatternOf(request.origin());
    const QUrl document = page->url();
    const QString asked = u"%1 asked to handle %2: links, "_s.arg(SiteOf(document), scheme);
    if (const QString why = Refusal(document, scheme, pattern); !why.isEmpty()) {
        qCInfo(lcBrowser).noquote() << asked + u"refused: "_s + why;
        request.reject();
        return;
    }
    // Asked again for what the user let it: nothing to ask.
    if (Deployment::HandledLinks(appName_, Deployment::DataHome()).contains({scheme, pattern})) {
        request.accept();
        return;
    }
    // Left unanswered, and held: after a request it saw dropped (or rejected) the engine hands
    // the same one over no more, and the site may ask on the user's next click or key.
    const QString said = SiteOf(document) + u' ' + scheme;
    if (!userActed || declined_.contains(said)) {
        qCInfo(lcBrowser).noquote()
            << asked + (userActed ? u"not asked: the user said No to it in this run"_s
                                  : u"not asked: not on the user's click or key"_s);
        unasked_ << request;
        if (unasked_.size() > 16)
            unasked_.removeFirst();
        return;
    }
    const QString entry =
        PlanLauncherNamed(appName_, Deployment::DataHome(), Deployment::ConfigHome()).entry;
    const QWebEngineView* view = QWebEngineView::forPage(page);
    const Answer answer =
        Ask(view ? view->window() : main_.Window(), document, scheme, QFileInfo::exists(entry));
    if (!answer.yes) {
        declined_.insert(said);
        qCInfo(lcBrowser).noquote() << u"%1: links stay as they were"_s.arg(scheme);
        request.reject();
        return;
    }
    if (Keep(scheme, pattern, answer.makeDefault))
        request.accept();
    else
        request.reject();
}

LinkHandlers::Answer LinkHandlers::Ask(QWidget* owner, const QUrl& document, const QString& scheme,
                                       bool installed) const {
    const QWidget* window = main_.Window();
    SiteQuestion question(owner, tr("Links"),
                          Question(window ? window->windowTitle() : appName_, scheme));
    QMessageBox& box = question.Box();
    box.setInformativeText(
        tr("%1 asks for it: the %2: links of other programs would open its page here.")
            .arg(SiteOf(document), scheme));
    QCheckBox* makeDefault = nullptr;
    if (installed) {
        makeDefault =
            new QCheckBox(tr("&Make it the desktop's program for %1: links").arg(scheme), &box);
        makeDefault->setChecked(true);
        box.setCheckBox(makeDefault);
    }
    const bool yes = question.Ask(tr("&Yes"), tr("&No"));
    return {yes, makeDefault && makeDefault->isChecked()};
}

bool LinkHandlers::Keep(const QString& scheme, const QString& pattern, bool makeDefault) {
    const QString dataHome = Deployment::DataHome();
    if (!Deployment::RecordHandledLink(appName_, dataHome, {scheme, pattern})) {
        qCWarning(lcBrowser).noquote() << u"%1: links: the answer cannot be kept in %2"_s.arg(
            scheme, Deployment::DataFolderOf(appName_, dataHome));
        return false;
    }
    qCInfo(lcBrowser).noquote() << u"%1: links open %2"_s.arg(scheme, pattern);
    // The menu entry, when the deployment is installed: the program for every scheme it
    // handles now.
    const LauncherPlan plan = PlanLauncherNamed(appName_, dataHome, Deployment::ConfigHome());
    QStringList schemes;
    for (const LinkHandler& handler : Deployment::HandledLinks(appName_, dataHome))
        schemes << handler.scheme;
    QString error;
    if (!InstalledEntryForLinks(plan.entry, schemes, &error)) {
        if (!error.isEmpty())
            qCWarning(lcBrowser).noquote() << error;
        return true;
    }
    if (!makeDefault)
        return true;
    // The desktop's default for the scheme, as the user chose; what xdg-mime says of a
    // failure goes to the report.
    auto* process = new QProcess(this);
    process->setProcessChannelMode(QProcess::MergedChannels);
    connect(process, &QProcess::finished, this, [process, scheme](int code) {
        if (code != 0 || process->exitStatus() != QProcess::NormalExit)
            qCWarning(lcBrowser).noquote()
                << u"xdg-mime could not make the deployment the default for %1: links: %2"_s.arg(
                       scheme, QString::fromLocal8Bit(process->readAll()).trimmed());
        else
            qCInfo(lcBrowser).noquote()
                << u"the desktop's default for %1: links is this deployment"_s.arg(scheme);
        process->deleteLater();
    });
    connect(process, &QProcess::errorOccurred, this, [process, scheme](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart)
            return;
        qCWarning(lcBrowser).noquote()
            << u"xdg-mime could not make the deployment the default for %1: links: %2"_s.arg(
                   scheme, process->errorString());
        process->deleteLater();
    });
    process->start(u"xdg-mime"_s, {u"default"_s, QFileInfo(plan.entry).fileName(),
                                   u"x-scheme-handler/"_s + scheme});
    return true;
}
