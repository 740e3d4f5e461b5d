#include "platform/browser/engine/EngineEnvironment.h"

#include "platform/browser/engine/Spelling.h"
#include "platform/start/ProcessEnvironment.h"

#include <QFile>

void EngineEnvironment::Prepare(const QString& programFolder) {
    ProcessEnvironment::SetUnlessSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
    // The engine sets this one itself once it starts, whatever it was.
    ProcessEnvironment::SetUnlessSet("force_s3tc_enable", "true");
    if (const QString dictionaries = Spelling::InstalledFolderInstead(programFolder);
        !dictionaries.isEmpty())
        ProcessEnvironment::Set(Spelling::FolderVariable, QFile::encodeName(dictionaries));
}
