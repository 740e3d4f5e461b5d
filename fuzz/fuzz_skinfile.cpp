// The skin-file reader on any content: a skin, an old version or a reason, never a crash.
#include "platform/core/SkinFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const SkinParseResult r =
        ParseSkin(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (const auto* m = std::get_if<SkinMalformed>(&r); m && m->reason.isEmpty())
        abort();
    return 0;
}
