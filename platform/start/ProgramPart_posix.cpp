#include "platform/start/ProgramPart.h"

#include "platform/literals/StringLiterals.h"
#include "platform/start/StartLog.h"

#include <QDir>
#include <QFile>
#include <dlfcn.h>

namespace ProgramPart {

int Run(const QString& folder, int argc, char** argv, const QString& laterStartsSocket,
        const QByteArray& address) {
    // Only ever the file beside the program: a bare name would have the loader search its
    // library paths.
    if (!QDir::isAbsolutePath(folder)) {
        qCCritical(lcStart) << "the program's folder cannot be told, so neither can its library";
        return 1;
    }
    const QString path = QDir(folder).filePath(QString::fromLatin1(FileName));
    // Loaded as the executable's own libraries would be (symbols bound when first called),
    // and never unloaded: its objects live until the process exits.
    void* library = dlopen(QFile::encodeName(path).constData(), RTLD_LAZY | RTLD_LOCAL);
    if (!library) {
        qCCritical(lcStart).noquote()
            << u"the program's library cannot be loaded (%1): keep it beside the program, "
               u"as it came in the program's folder"_s.arg(QString::fromLocal8Bit(dlerror()));
        return 1;
    }
    auto* entry = reinterpret_cast<Entry*>(dlsym(library, EntryName));
    if (!entry) {
        qCCritical(lcStart).noquote() << u"%1 is not this program's library (%2)"_s.arg(
            QDir::toNativeSeparators(path), QString::fromLocal8Bit(dlerror()));
        return 1;
    }
    return entry(argc, argv, QFile::encodeName(laterStartsSocket).constData(), address.constData());
}

} // namespace ProgramPart
