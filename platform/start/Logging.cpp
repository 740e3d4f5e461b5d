#include "platform/start/Logging.h"

#include "platform/literals/StringLiterals.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>

namespace {

QtMessageHandler qtHandler = nullptr;

// A failure says so after the program's name; what the program did is the text alone.
QString Level(QtMsgType type) {
    switch (type) {
    case QtWarningMsg:
        return u"warning: "_s;
    case QtCriticalMsg:
        return u"critical: "_s;
    case QtFatalMsg:
        return u"fatal: "_s;
    case QtDebugMsg:
    case QtInfoMsg:
        break;
    }
    return QString();
}

void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (context.category && qstrncmp(context.category, "corvella.", 9) == 0) {
        // Written as it comes, whatever the environment asks of Qt's own messages (a
        // pattern, the journal): scripts and the tests read these lines.
        const QByteArray line = (u"corvella: "_s + Level(type) + message + u'\n').toUtf8();
        std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
        std::fflush(stderr);
        return;
    }
    if (qtHandler)
        qtHandler(type, context, message);
}

} // namespace

namespace Logging {

void Install() {
    QtMessageHandler previous = qInstallMessageHandler(&Handle);
    if (previous != &Handle)
        qtHandler = previous;
}

} // namespace Logging
