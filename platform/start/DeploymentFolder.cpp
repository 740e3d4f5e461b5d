#include "platform/start/DeploymentFolder.h"

#include "platform/start/ProgramFile.h"
#include "platform/start/StringLiterals.h"

#include <QDir>
#include <QFileInfo>

namespace DeploymentFolder {

namespace {

Answer Find() {
    const QString program = ProgramFile::Folder();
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
