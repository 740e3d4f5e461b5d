/*
 * Writes a policy file into a temporary folder that first takes on the permissions of /etc,
 * stopping with false at the first step that fails.
 */
#include "support/PolicyFolder.h"

#include "platform/literals/StringLiterals.h"

#include <QDir>
#include <QFile>

bool PolicyFolder::Write(const QString& level, const QByteArray& lines) {
    if (!folder_.isValid() ||
        !QFile::setPermissions(folder_.path(), QFile::permissions(u"/etc"_s)) ||
        !QDir(folder_.path()).mkpath(u"corvella/"_s + level))
        return false;
    QFile policy(folder_.filePath(u"corvella/%1/10-corp.ini"_s.arg(level)));
    return policy.open(QIODevice::WriteOnly) && policy.write(lines) == lines.size();
}
