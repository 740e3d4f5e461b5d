/*
 * Builds one icon from whichever of seven fixed sizes exist as files; missing sizes are skipped,
 * and only a folder with none raises.
 */
#include "platform/forms/ProgramIcon.h"

#include "platform/core/Exceptions.h"

#include <QFile>

QIcon ProgramIcon(const QString& folder) {
    QIcon icon;
    for (int size : {16, 32, 48, 64, 72, 96, 128}) {
        const QString file = QStringLiteral("%1/%2.png").arg(folder).arg(size);
        if (QFile::exists(file))
            icon.addFile(file, QSize(size, size));
    }
    if (icon.isNull())
        throw Exception(QStringLiteral("No icon images in %1").arg(folder));
    return icon;
}
