// A site's request to handle the links of a scheme (a page's navigator.registerProtocolHandler,
// on the user's click or key, which the engine does not require: one without asks nothing, nor
// one of a site and scheme the user said No to in the run): mailto: or a "web+" scheme of the
// site's own, asked by the top document of one of the deployment's own sites (the site of its
// address, or a host its "sites" setting names) for a template of those sites. The user is asked,
// in a box that names the deployment, the site and the scheme (No is the default). Yes keeps the
// handler in the deployment's storage (the next link of that scheme from outside opens the
// site's page for it), makes the deployment's installed menu entry the program for those links,
// and, when the user leaves its box ticked, the desktop's default for them ("xdg-mime
// default"). No, or any other request, changes nothing. The program writes nothing else: the
// menu entry it changes is the deployment's own, in the user's data folder, and only when it is
// installed.
#pragma once

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWebEngineRegisterProtocolHandlerRequest>

class MainView;
class QWebEnginePage;
class QWidget;

class LinkHandlers : public QObject {
    Q_OBJECT
  public:
    // `address` and `sites`: the deployment's own sites ("u", "sites"); `appName`: the
    // deployment's name, which its storage and menu entry go by; `main`: its window names it.
    LinkHandlers(const QUrl& address, const QStringList& sites, const QString& appName,
                 const MainView& main, QObject* parent);

    // Answers the requests of `page`, from the event loop.
    void Watch(QWebEnginePage* page);

  private:
    // Why a request of the document at `document` to handle `scheme` with `pattern` is refused
    // without a question; empty when it is asked.
    QString Refusal(const QUrl& document, const QString& scheme, const QString& pattern) const;
    // The box's question: "Let <name> open <scheme>: links?"
    static QString Question(const QString& name, const QString& scheme);

    // `userActed`: whether the page's request came on the user's click or key.
    void Request(QWebEnginePage* page, QWebEngineRegisterProtocolHandlerRequest request,
                 bool userActed);
    // The user's answer: whether to let it, and whether to make it the desktop's default.
    struct Answer {
        bool yes = false;
        bool makeDefault = false;
    };
    Answer Ask(QWidget* owner, const QUrl& document, const QString& scheme, bool installed) const;
    // Keeps the handler and changes the menu entry; false when it could not be kept.
    bool Keep(const QString& scheme, const QString& pattern, bool makeDefault);

    const QUrl address_;
    const QStringList sites_;
    const QString appName_;
    const MainView& main_;
    // The last requests not asked, unanswered: without the user's click or key, or of a site
    // and scheme ("<site> <scheme>", of `declined_`) the user said No to in this run.
    QList<QWebEngineRegisterProtocolHandlerRequest> unasked_;
    QSet<QString> declined_;
};
