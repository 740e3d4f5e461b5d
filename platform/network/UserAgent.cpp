/*
 * Chooses the agent text for pages: a usable setting is returned whole, while a blank or rejected
 * one falls back to the engine's text without its token.
 */
#include "platform/network/UserAgent.h"

#include "platform/literals/StringLiterals.h"

#include <QRegularExpression>

namespace UserAgent {

QString WithoutEngine(const QString& engineAgent) {
    // Takes the spaces before the token too: "A/1 QtWebEngine/6.4.2 B/2" becomes "A/1 B/2".
    static const QRegularExpression token(u"\\s*\\bQtWebEngine/\\S+"_s);
    return QString(engineAgent).remove(token).simplified();
}

QString Problem(const QString& value) {
    for (const QChar c : value)
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("an agent is one line of printable characters");
    return {};
}

QString For(const QString& engineAgent, const QString& setting, QString* error) {
    const QString own = setting.trimmed();
    if (!own.isEmpty()) {
        const QString problem = Problem(own);
        if (problem.isEmpty())
            return own;
        if (error)
            *error = problem;
    }
    // A blank setting gets here with `error` untouched.
    return WithoutEngine(engineAgent);
}

} // namespace UserAgent
