// The deployment's proxy ("proxy"): whatever the text, a value taken is a server that reads
// back as itself, or direct, and the engine's switches are whole arguments.
#include "platform/network/ProxySetting.h"

#include <QString>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString error;
    const ProxySetting proxy = ProxySetting::Parse(text, &error);
    if (!error.isEmpty() && proxy.How() != ProxySetting::Kind::Desktop)
        abort();
    if (proxy.How() == ProxySetting::Kind::Server) {
        QString again;
        if (proxy.Server().isEmpty() ||
            ProxySetting::Parse(proxy.Server(), &again).Server() != proxy.Server() ||
            !again.isEmpty())
            abort();
    }
    for (const QString& engineSwitch : proxy.EngineSwitches())
        if (!engineSwitch.startsWith(u"--") || engineSwitch.contains(u'\n'))
            abort();
    return 0;
}
