/*
 * Finds the installed program and makes folders that link to it. Make first checks the program,
 * then the target folder, and only then puts in the link, the skin and the launch script.
 * HoldsProgram tells a program folder from a site: in a site "corvella" is a symbolic link, which
 * it does not count. Make can be run again on a site: the link is renewed, while a skin or script
 * already there is kept.
 */
#include "tools/SiteFolder.h"

#include "platform/literals/StringLiterals.h"
#include "platform/start/ProgramPart.h"
#include "tools/OwnPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace SiteFolder {

namespace {

const QString ProgramName = QStringLiteral("corvella");
const QString SkinName = QStringLiteral("System4-BLACK2.skn");
const QString LaunchName = QStringLiteral("corvella-launch");

} // namespace

// The test for a link is what keeps a site from passing as a program folder, even one with a
// library beside the link. Without it Make would refuse to run again on such a site, and a site
// could be linked to another site.
bool HoldsProgram(const QString& folder) {
    const QFileInfo program(folder + u'/' + ProgramName);
    const QString library = QString::fromLatin1(ProgramPart::FileName);
    // Beside it; or, in a folder that carries its own libraries, "corvella" is the launcher
    // of lib/corvella, whose library is beside that.
    return program.isExecutable() && !program.isSymLink() &&
           (QFileInfo::exists(folder + u'/' + library) ||
            QFileInfo::exists(folder + u"/lib/"_s + library));
}

QString InstalledProgram(const QString& toolFolder) {
    // The order matters: lib/corvella beside the tool's folder wins over the tool's own folder. A
    // candidate that does not exist has an empty canonical path and is passed over, so the path is
    // never tested as "/corvella".
    for (const QString& candidate : {toolFolder + u"/../lib/corvella"_s, toolFolder}) {
        const QString canonical = QFileInfo(candidate).canonicalFilePath();
        if (!canonical.isEmpty() && HoldsProgram(canonical))
            return canonical;
    }
    return QString();
}

QString OthersCanChangeProgram(const QString& programFolder) {
    // Both layouts are covered by testing all four paths and keeping those that exist. The folder
    // itself is always in the list, since whoever can write to it can replace the files in it.
    const QString library = QString::fromLatin1(ProgramPart::FileName);
    // In a folder that carries its own libraries, "corvella" is the launcher of lib/corvella.
    QStringList parts{programFolder};
    for (const QString& part : {ProgramName, library, u"lib/"_s + ProgramName, u"lib/"_s + library})
        if (QFileInfo::exists(programFolder + u'/' + part))
            parts << programFolder + u'/' + part;
    // Stops at the first part that another user could change, so the message names one even when
    // there are several.
    for (const QString& part : std::as_const(parts))
        if (const QString why = OwnPath::OthersCanChange(part); !why.isEmpty())
            return QStringLiteral("another user could change the program: %1: %2").arg(part, why);
    return QString();
}

// A failure returns at once and undoes nothing: `made` then still lists what was done before it,
// so a caller can report both.
Result Make(const QString& dir, const QString& programFolder, const QByteArray& launchScript) {
    Result result;
    // Resolved once, so that the link made below holds an absolute path without links in it and
    // does not depend on the current folder.
    const QString program = QFileInfo(programFolder).canonicalFilePath();
    if (program.isEmpty() || !HoldsProgram(program)) {
        result.error =
            QStringLiteral("%1 holds no corvella program with its library").arg(programFolder);
        return result;
    }
    // Checked before anything is made, so a refused program leaves no empty folder behind.
    if (const QString why = OthersCanChangeProgram(program); !why.isEmpty()) {
        result.error = QStringLiteral("%1 is not linked to: %2; a site starts it for you (and "
                                      "at every login once installed with --autostart): link to "
                                      "a program only you or the administrator can change")
                           .arg(program, why);
        return result;
    }
    // Remembered before mkpath: a folder made here has its permissions narrowed, while one that
    // was there is only checked and its permissions are left to its owner.
    const bool existed = QFileInfo(dir).isDir();
    if (!existed && !QDir().mkpath(dir)) {
        result.error = QStringLiteral("cannot make the folder %1").arg(dir);
        return result;
    }
    QFile folderFile(dir);
    if (!existed) {
        // What the program asks of a site folder: nobody but its owner may change it.
        folderFile.setPermissions(folderFile.permissions() &
                                  ~(QFile::WriteGroup | QFile::WriteOther));
        result.made << dir;
    } else if (folderFile.permissions() & (QFile::WriteGroup | QFile::WriteOther)) {
        result.error = QStringLiteral("others may write to %1, and the program runs no site "
                                      "from such a folder (chmod go-w %1)")
                           .arg(dir);
        return result;
    }
    // Resolved only now, because a folder that does not exist has no canonical path. It also lets
    // the comparison with `program` see through links and "..".
    const QString folder = QFileInfo(dir).canonicalFilePath();
    if (folder == program || HoldsProgram(folder)) {
        result.error = QStringLiteral("%1 holds a program of its own: write its settings with "
                                      "\"corvella-ini new %1/dat.ini ...\"")
                           .arg(dir);
        return result;
    }
    const QString link = folder + u'/' + ProgramName;
    const QFileInfo existing(link);
    // exists() follows the link, so a link whose target is gone gives false here and is replaced
    // below, not taken for an obstacle.
    if (existing.exists() && !existing.isSymLink()) {
        result.error = QStringLiteral("%1 is in the way of the link to the program").arg(link);
        return result;
    }
    // QFile::link does not overwrite, so the earlier link has to go first.
    if (existing.isSymLink())
        QFile::remove(link);
    if (!QFile::link(program + u'/' + ProgramName, link)) {
        result.error = QStringLiteral("cannot make the link %1").arg(link);
        return result;
    }
    result.made << link + u" -> "_s + program + u'/' + ProgramName;
    const QString skin = folder + u'/' + SkinName;
    // A site's own skin is kept, and a program without one is no error: the site then simply gets
    // none.
    if (!QFileInfo::exists(skin) && QFileInfo::exists(program + u'/' + SkinName)) {
        if (!QFile::copy(program + u'/' + SkinName, skin)) {
            result.error = QStringLiteral("cannot write %1").arg(skin);
            return result;
        }
        // The copy takes over the permissions of the installed file, which may be read-only. The
        // owner gets write access here so that the skin can be changed for this site.
        QFile(skin).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                   QFile::ReadOther);
        result.made << skin;
    }
    const QString launch = folder + u'/' + LaunchName;
    // An existing script is left alone, even when its text differs from `launchScript`.
    if (!QFileInfo::exists(launch)) {
        QSaveFile file(launch);
        // The permissions are set on the temporary file before commit(), so the script appears
        // under its name complete and executable, or not at all.
        if (!file.open(QIODevice::WriteOnly) || file.write(launchScript) != launchScript.size() ||
            !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                 QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                 QFile::ExeOther) ||
            !file.commit()) {
            result.error = QStringLiteral("cannot write %1").arg(launch);
            return result;
        }
        result.made << launch;
    }
    return result;
}

} // namespace SiteFolder
