#include "platform/start/ProgramFile.h"

#include <climits>
#include <unistd.h>

namespace ProgramFile {

QString Executable() {
    // The kernel's link to the executable, as Qt reads it for applicationFilePath().
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof path)
        return QString();
    return QString::fromLocal8Bit(path, length);
}

} // namespace ProgramFile
