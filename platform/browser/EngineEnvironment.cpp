#include "platform/browser/EngineEnvironment.h"

#include "platform/browser/Spelling.h"

#include <QFile>

namespace {

void SetUnlessSet(const char* name, const QByteArray& value) {
    if (!qEnvironmentVariableIsSet(name))
        qputenv(name, value);
}

} // namespace

void EngineEnvironment::Prepare(const QString& programFolder) {
    SetUnlessSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
    // The engine sets this one itself once it starts, whatever it was.
    SetUnlessSet("force_s3tc_enable", "true");
    if (const QString dictionaries = Spelling::InstalledFolderInstead(programFolder);
        !dictionaries.isEmpty())
        qputenv(Spelling::FolderVariable, QFile::encodeName(dictionaries));
}
