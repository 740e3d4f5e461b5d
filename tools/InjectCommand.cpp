// corvella-ini inject: the deployment's own styles and scripts, kept as files in the folder
// "inject" of its folder, which the program reads at start and applies in name order.

#include "platform/core/OwnFolder.h"
#include "platform/literals/StringLiterals.h"
#include "tools/Commands.h"
#include "tools/ToolOutput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Case counts: "dark.css" passes, "dark.CSS" does not.
bool Injectable(const QString& name) {
    return name.endsWith(u".css"_s) || name.endsWith(u".js"_s);
}

} // namespace

// Lists, removes or adds, and expects the caller to have made sure of at least one operand. Each
// check comes before the first change to the disk, so a refused call leaves the folder as it was.
int Commands::Inject(const Invocation& call) {
    const QString dir = call.operands.first();
    if (!QFileInfo(dir).isDir())
        return Fail(FileError, QStringLiteral("%1 is not a folder").arg(dir));
    const QString folder = QDir(dir).filePath(u"inject"_s);
    // Each condition counts as 0 or 1: a folder and a file make 1, a folder alone 0, and a file
    // together with --list 2, so only exactly one way is accepted.
    const int ways = (call.operands.size() == 2) + call.Has(u"--list"_s) + call.Has(u"--remove"_s);
    if (ways != 1)
        return Fail(Usage, u"inject takes a folder and a file, --list or --remove NAME"_s);
    if (call.Has(u"--list"_s)) {
        // Without an "inject" folder the list is empty and the command still succeeds.
        for (const QFileInfo& file :
             QDir(folder).entryInfoList({u"*.css"_s, u"*.js"_s}, QDir::Files, QDir::Name))
            Out() << file.fileName() << "  " << file.size() << " bytes\n";
        Out().flush();
        return Ok;
    }
    if (call.Has(u"--remove"_s)) {
        const QString name = call.Value(u"--remove"_s);
        // The slash is refused before the name is joined to the folder, so "../other.css" cannot
        // reach a file outside it.
        if (name.contains(u'/') || !Injectable(name) || !QFile::exists(folder + u'/' + name))
            return Fail(Problems, QStringLiteral("%1 is not one of the deployment's styles or "
                                                 "scripts (see --list)")
                                      .arg(name));
        if (!QFile::remove(folder + u'/' + name))
            return Fail(FileError, QStringLiteral("cannot remove %1").arg(folder + u'/' + name));
        Out() << "removed " << name << '\n';
        Out().flush();
        return Ok;
    }
    const QString file = call.operands.at(1);
    // Only the last part of the path is kept: "styles/dark.css" becomes "dark.css" and replaces an
    // earlier file of that name.
    const QString name = QFileInfo(file).fileName();
    if (!Injectable(name))
        return Fail(Problems, QStringLiteral("%1: a style is a .css file, a script a .js file; "
                                             "nothing was kept")
                                  .arg(file));
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly))
        return Fail(FileError,
                    QStringLiteral("cannot read %1: %2").arg(file, source.errorString()));
    // Read whole before the target is opened, so a bad source never costs the kept copy.
    const QByteArray content = source.readAll();
    if (!OwnFolder::Make(folder))
        return Fail(FileError, QStringLiteral("cannot make %1").arg(folder));
    QSaveFile kept(folder + u'/' + name);
    // QSaveFile writes to a temporary file and puts it in place on commit; after a short write or
    // a full disk the earlier file is still there, and the program never finds half a script.
    if (!kept.open(QIODevice::WriteOnly) || kept.write(content) != content.size() || !kept.commit())
        return Fail(FileError,
                    QStringLiteral("cannot write %1: %2").arg(kept.fileName(), kept.errorString()));
    Out() << name << " kept; it applies from the deployment's next start\n";
    Out().flush();
    return Ok;
}
