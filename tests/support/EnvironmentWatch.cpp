// Loaded into the program under test (LD_PRELOAD): notes each call that adds a variable to the
// process environment, with how many threads the process had then, one line per call
// ("<pid> <threads> <name>") in the file CORVELLA_ENVIRONMENT_LOG names. A variable added
// while other threads run can move the table one of them is reading.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

int Threads() {
    const int fd = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    char status[4096];
    const ssize_t length = read(fd, status, sizeof status - 1);
    close(fd);
    if (length <= 0)
        return -1;
    status[length] = '\0';
    const char* line = std::strstr(status, "\nThreads:");
    return line ? std::atoi(line + std::strlen("\nThreads:")) : -1;
}

void NoteIfNew(const char* name, size_t length) {
    char copy[256];
    if (length >= sizeof copy)
        length = sizeof copy - 1;
    std::memcpy(copy, name, length);
    copy[length] = '\0';
    if (std::getenv(copy))
        return;
    const char* log = std::getenv("CORVELLA_ENVIRONMENT_LOG");
    if (!log)
        return;
    char line[512];
    const int size =
        std::snprintf(line, sizeof line, "%d %d %s\n", static_cast<int>(getpid()), Threads(), copy);
    const int fd = open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    if (write(fd, line, static_cast<size_t>(size)) != size)
        std::perror("CORVELLA_ENVIRONMENT_LOG");
    close(fd);
}

template <typename Function> Function* Next(const char* name) {
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int setenv(const char* name, const char* value, int replace) {
    NoteIfNew(name, std::strlen(name));
    return Next<int(const char*, const char*, int)>("setenv")(name, value, replace);
}

extern "C" int putenv(char* string) {
    const char* equals = std::strchr(string, '=');
    NoteIfNew(string, equals ? static_cast<size_t>(equals - string) : std::strlen(string));
    return Next<int(char*)>("putenv")(string);
}
