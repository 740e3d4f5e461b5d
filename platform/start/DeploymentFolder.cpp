#include "platform/start/DeploymentFolder.h"

#include "platform/literals/StringLiterals.h"
#include "platform/start/ProgramFile.h"

#include <QDir>
#include <QFileInfo>

namespace DeploymentFolder {

namespace {

Answer Find() {
    // The program's own deployment: the folder of the file a start runs (ProgramFile::Starter).
    const QString program = ProgramFile::StarterFolder();
    const QString started = StartedPath();
    if (started.isEmpty() || program.isEmpty())
        return {program, QString()};
    // A relative path was taken from the working directory the program was started in, which
    // is still this process's: the program has changed none yet.
    const QString folder = QFileInfo(QFileInfo(started).absolutePath()).canonicalFilePath();
    if (folder.isEmpty() || folder == program)
        return {program, QString()};
    const QString shown = QDir::toNativeSeparators(folder);
    if (!LeadsToThisProgram(started))
        return {QString(),
                u"%1 no longer leads to this program; start the site again"_s.arg(started)};
    if (const QString why = OthersCanChange(folder); !why.isEmpty())
        return {QString(), u"the site folder %1 is not run: %2"_s.arg(shown, why)};
    // Nor one that another user could rename away and put a folder of their own in its place:
    // a folder above it that others may write to, unless its sticky bit keeps them from
    // renaming what they do not own (a folder of the user's own under /tmp runs). The
    // program's own folder is not held to this: whoever could replace it replaces the
    // program as well.
    if (const Changeable above = ChangeableAbove(folder, true); !above.folder.isEmpty())
        return {QString(),
                u"the site folder %1 is not run: another user could replace it, as "
                u"%2 is above it and %3; move it to a folder of your own under your "
                u"home folder"_s.arg(shown, QDir::toNativeSeparators(above.folder), above.why)};
    return {folder, QString()};
}

} // namespace

Answer OfThisStart() {
    static Answer kept;
    if (!kept.folder.isEmpty() || !kept.problem.isEmpty())
        return kept;
    const Answer answer = Find();
    if (!answer.folder.isEmpty() || !answer.problem.isEmpty())
        kept = answer;
    return answer;
}

} // namespace DeploymentFolder
