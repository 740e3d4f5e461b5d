/*
 * Builds the text of the program's page scripts from resource files and registers them with a
 * profile. Insert takes each script's text from Source, which puts the same declarations ahead of
 * the file's own, and names it with a fixed prefix. PlaceOf reverses both steps, turning a console
 * message's source and line back into a file and its line. FindCall and FillCall write the calls
 * that later reach functions those scripts leave on window, so they need the scripts added first.
 */
#include "platform/browser/page/PageScripts.h"

#include "platform/browser/page/PageBridge.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaMethod>
#include <QUrl>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace {

// Compact output has no whitespace around the brackets, which FindCall and FillCall rely on when
// they cut one character off each end.
QString Json(const QJsonDocument& document) {
    return QString::fromUtf8(document.toJson(QJsonDocument::Compact));
}

// What every script is given before its own text.
QString Declarations() {
    const QJsonObject names{
        {QStringLiteral("object"), PageBridge::Object.toString()},
        {QStringLiteral("send"), PageScripts::Send.toString()},
        {QStringLiteral("turn"), PageScripts::Turn.toString()},
        {QStringLiteral("fill"), PageScripts::Fill.toString()},
        {QStringLiteral("passwords"), PageScripts::Passwords.toString()},
        {QStringLiteral("where"), PageScripts::Where.toString()},
        {QStringLiteral("place"), PageScripts::Place.toString()},
        {QStringLiteral("typing"), PageScripts::Typing.toString()},
        {QStringLiteral("opener"), PageScripts::OpenerEvent.toString()},
        {QStringLiteral("noOpener"), PageScripts::NoOpenerEvent.toString()},
        {QStringLiteral("badge"), PageScripts::BadgeEvent.toString()},
    };
    QJsonObject methods;
    // Each name maps to itself, so a script that asks for a method not in the list gets undefined.
    for (const QString& method : PageScripts::Methods())
        methods.insert(method, method);
    return QStringLiteral("const names = Object.freeze(%1);\nconst methods = Object.freeze(%2);\n")
        .arg(Json(QJsonDocument(names)), Json(QJsonDocument(methods)));
}

// The wrapping before a script's own text (Source).
QString Before() {
    return QStringLiteral("(() => {\n") + Declarations();
}

QString Resource(const QString& name) {
    return QStringLiteral(":/browser/scripts/") + name;
}

// A script's name in the engine: its console messages come from "userscript:<name>".
QString EngineName(const QString& name) {
    return QStringLiteral("corvella-") + name;
}

void Insert(QWebEngineProfile* profile, const QString& name, quint32 world, bool subFrames) {
    QWebEngineScript script;
    script.setName(EngineName(name));
    script.setSourceCode(PageScripts::Source(name));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(world);
    script.setRunsOnSubFrames(subFrames);
    profile->scripts()->insert(script);
}

} // namespace

QStringList PageScripts::Methods() {
    QStringList methods;
    const QMetaObject& meta = PageBridge::staticMetaObject;
    // Starting at methodOffset leaves out what QObject itself declares, such as deleteLater.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        // Signals and slots have other method types and are passed over.
        if (method.methodType() == QMetaMethod::Method && method.access() == QMetaMethod::Public)
            methods << QString::fromLatin1(method.name());
    }
    return methods;
}

QString PageScripts::Source(const QString& name) {
    QFile file(Resource(name));
    // A name with no resource gives an empty string, without the wrapping.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // The line break before the closing brace keeps a line comment at the file's end from
    // swallowing it.
    return Before() + QString::fromUtf8(file.readAll()) + QStringLiteral("\n})();\n");
}

std::optional<PageScripts::SourcePlace> PageScripts::PlaceOf(const QString& source, int line) {
    const QUrl url(source);
    const QString name = url.path().mid(EngineName(QString()).size());
    // mid drops nine characters whatever they are, so the path is compared with the rebuilt name:
    // "greeting-zoom.js" also leaves "zoom.js", but is refused here.
    if (url.scheme().compare(QStringLiteral("userscript"), Qt::CaseInsensitive) != 0 ||
        url.path() != EngineName(name) || name.contains(u'/') ||
        !QFileInfo(Resource(name)).isFile())
        return std::nullopt;
    return SourcePlace{name, line - int(Before().count(u'\n'))};
}

// Scripts in ApplicationWorld share the page's documents but not its JavaScript globals; those in
// MainWorld share both.
void PageScripts::Add(QWebEngineProfile* profile, bool badge, bool passwords) {
    Insert(profile, QStringLiteral("bridge.js"), QWebEngineScript::ApplicationWorld, false);
    Insert(profile, QStringLiteral("frames.js"), QWebEngineScript::ApplicationWorld, true);
    Insert(profile, QStringLiteral("where.js"), QWebEngineScript::ApplicationWorld, true);
    Insert(profile, QStringLiteral("opener.js"), QWebEngineScript::MainWorld, true);
    if (badge)
        Insert(profile, QStringLiteral("badge.js"), QWebEngineScript::MainWorld, false);
    if (passwords)
        Insert(profile, QStringLiteral("passwords.js"), QWebEngineScript::ApplicationWorld, true);
    Insert(profile, QStringLiteral("typing.js"), QWebEngineScript::ApplicationWorld, true);
}

QString PageScripts::FindCall(int id) {
    const QString array = Json(QJsonDocument(QJsonArray{Where.toString()}));
    // The id goes in as a bare number, giving a call of the form window["name"](7).
    return QStringLiteral("window[%1](%2)")
        .arg(array.mid(1, array.size() - 2), QString::number(id));
}

QString PageScripts::FillCall(const QString& origin, const QString& site, const QString& user,
                              const QString& password) {
    // A JSON string is a script's string literal: the name's array without its brackets.
    const QString array = Json(QJsonDocument(QJsonArray{Fill.toString()}));
    const QString name = array.mid(1, array.size() - 2);
    const QString arguments = Json(QJsonDocument(QJsonArray{origin, site, user, password}));
    // The spread turns the array into four arguments in order. Both values are replaced in one arg
    // call, so a password containing "%1" stays as it is.
    return QStringLiteral("window[%1](...%2)").arg(name, arguments);
}
