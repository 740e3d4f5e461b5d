/*
 * Guards changes to the process environment with a single flag: Set and Unset work until Close
 * raises it, then log and return false. The other functions make their changes through these two.
 */
#include "platform/start/ProcessEnvironment.h"

#include "platform/start/StartLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <iconv.h>

namespace {
std::atomic<bool> closed{false};
} // namespace

namespace ProcessEnvironment {

bool Set(const char* name, const QByteArray& value) {
    if (closed) {
        qCCritical(lcStart) << "the environment was changed after the first thread (" << name
                            << "); left as it was";
        return false;
    }
    return qputenv(name, value);
}

bool Unset(const char* name) {
    if (closed) {
        qCCritical(lcStart) << "the environment was changed after the first thread (" << name
                            << "); left as it was";
        return false;
    }
    return qunsetenv(name);
}

bool SetUnlessSet(const char* name, const QByteArray& value) {
    // A variable that is set but empty counts as set, and gives true even after Close.
    return qEnvironmentVariableIsSet(name) || Set(name, value);
}

bool KeepOwnConverters(const QString& programFolder) {
    constexpr const char* Variable = "GCONV_PATH";
    if (programFolder.isEmpty() || !qEnvironmentVariableIsSet(Variable))
        return false;
    const QString own =
        QFileInfo(QDir(programFolder).filePath(QStringLiteral("gconv"))).canonicalFilePath();
    // A missing path has an empty canonical form, so without the first test two missing folders
    // would compare as equal.
    if (own.isEmpty() || QFileInfo(QFile::decodeName(qgetenv(Variable))).canonicalFilePath() != own)
        return false;
    // Has to come before Unset, while the variable can still be read; the converter itself is not
    // used, and a failed open leaves nothing to close.
    if (const iconv_t first = iconv_open("UTF-8", "ISO-8859-1"); first != iconv_t(-1))
        iconv_close(first);
    return Unset(Variable);
}

void Close() {
    closed = true;
}

} // namespace ProcessEnvironment
