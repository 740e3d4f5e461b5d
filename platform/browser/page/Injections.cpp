/*
 * Turns the style sheets and scripts in a deployment's inject folder into engine scripts on a
 * profile. Add lists the files, drops those it cannot read or that others can change, and wraps
 * each text with StyleScript or PageScript. Both put Header in front, which ties the file to the
 * given hosts and the names under them; without hosts nothing is added.
 */
#include "platform/browser/page/Injections.h"

#include "platform/browser/logic/BrowserLog.h"
#include "platform/literals/StringLiterals.h"
#include "platform/start/DeploymentFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace Injections {

namespace {

QString Json(const QJsonArray& values) {
    return QString::fromUtf8(QJsonDocument(values).toJson(QJsonDocument::Compact));
}

// The engine's own filter (match patterns: the host and the names under it, any port), and the
// script's own check of the same, before anything of the deployment's runs.
QString Header(const QString& name, const QStringList& hosts) {
    QString header = u"// ==UserScript==\n// @name corvella-inject-%1\n"_s.arg(name);
    for (const QString& host : hosts)
        header += u"// @match *://%1/*\n// @match *://*.%1/*\n"_s.arg(host);
    header += u"// ==/UserScript==\n"_s;
    QJsonArray list;
    for (const QString& host : hosts)
        list << host;
    header += u"if (%1.some(h => location.hostname === h || location.hostname.endsWith('.' + h)))"
              " "_s.arg(Json(list));
    return header;
}

// Cutting the brackets off a one-element JSON array leaves an escaped string literal: a{} becomes
// ["a{}"], then "a{}". At document creation the root element may not exist yet, so an observer
// waits for it.
QString StyleScript(const QString& name, const QString& css, const QStringList& hosts) {
    return Header(name, hosts) + u"(() => {\n"
                                 "  const style = document.createElement('style');\n"
                                 "  style.textContent = %1;\n"
                                 "  const put = () => (document.head || document.documentElement)"
                                 ".appendChild(style);\n"
                                 "  if (document.documentElement) { put(); return; }\n"
                                 "  const wait = new MutationObserver(() => {\n"
                                 "    if (document.documentElement) { wait.disconnect(); put(); }\n"
                                 "  });\n"
                                 "  wait.observe(document, {childList: true});\n"
                                 "})();\n"_s.arg(Json({css}).chopped(1).mid(1));
}

// What the code throws as it runs is logged after FailureMark and the file's name. The line break
// after the code keeps a line comment at its end from swallowing the brace. One arg call fills
// both places, so a %2 within the code stays as it is.
QString PageScript(const QString& name, const QString& code, const QStringList& hosts) {
    return Header(name, hosts) +
           u"(() => { try {\n%1\n} catch (e) {\n  console.error(%2 + (e && "
           "e.stack ? e.stack : e));\n} })();\n"_s.arg(
               code, Json({FailureMark.toString() + name + u": "_s}).chopped(1).mid(1));
}

} // namespace

void Add(QWebEngineProfile* profile, const QString& deploymentFolder, const QStringList& hosts) {
    const QString folder = deploymentFolder + u"/inject/"_s;
    // System too: a link to a file that is gone is said, not passed over.
    const QStringList all =
        QDir(folder).entryList({u"*.css"_s, u"*.js"_s}, QDir::Files | QDir::System, QDir::Name);
    if (all.isEmpty() || hosts.isEmpty())
        return;
    // Another user's script would run in the user's signed-in session.
    if (const QString why = DeploymentFolder::OthersCanChange(folder); !why.isEmpty()) {
        qCWarning(lcBrowser).noquote()
            << u"%1: %2; nothing in it is used"_s.arg(QDir::cleanPath(folder), why);
        return;
    }
    for (const QString& name : all) {
        QFile file(folder + name);
        if (!file.open(QIODevice::ReadOnly)) {
            qCWarning(lcBrowser).noquote()
                << u"%1 cannot be read (%2); left out"_s.arg(file.fileName(), file.errorString());
            continue;
        }
        if (const QString why = DeploymentFolder::OthersCanChange(file.fileName());
            !why.isEmpty()) {
            qCWarning(lcBrowser).noquote() << u"%1: %2; left out"_s.arg(file.fileName(), why);
            continue;
        }
        const QString text = QString::fromUtf8(file.readAll());
        const bool style = name.endsWith(u".css");
        QWebEngineScript script;
        script.setName(u"corvella-inject-"_s + name);
        script.setSourceCode(style ? StyleScript(name, text, hosts)
                                   : PageScript(name, text, hosts));
        // A style from the document's first moment, a script once it is ready.
        script.setInjectionPoint(style ? QWebEngineScript::DocumentCreation
                                       : QWebEngineScript::DocumentReady);
        // A style needs only the document and runs apart from the page's scripts; a script shares
        // their world and can use their objects.
        script.setWorldId(style ? QWebEngineScript::ApplicationWorld : QWebEngineScript::MainWorld);
        // In a frame, Header's check reads the frame's own host, not the top document's.
        script.setRunsOnSubFrames(true);
        profile->scripts()->insert(script);
    }
}

} // namespace Injections
