#include "platform/start/ProcessEnvironment.h"

#include "platform/start/StartLog.h"

#include <atomic>

namespace {
std::atomic<bool> closed{false};
} // namespace

namespace ProcessEnvironment {

bool Set(const char* name, const QByteArray& value) {
    if (closed) {
        qCCritical(lcStart) << "the environment was changed after the first thread (" << name
                            << "); left as it was";
        return false;
    }
    return qputenv(name, value);
}

bool Unset(const char* name) {
    if (closed) {
        qCCritical(lcStart) << "the environment was changed after the first thread (" << name
                            << "); left as it was";
        return false;
    }
    return qunsetenv(name);
}

bool SetUnlessSet(const char* name, const QByteArray& value) {
    return qEnvironmentVariableIsSet(name) || Set(name, value);
}

void Close() {
    closed = true;
}

} // namespace ProcessEnvironment
