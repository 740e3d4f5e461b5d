// The INI reader on any file content: no crash, and a value never spans lines.
#include "platform/core/IniFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = IniFileText(content, 936);
    for (const char* key : {"title", "width", "u", ""}) {
        const auto value = FindIniValue(text, QStringLiteral("config"), QString::fromLatin1(key));
        if (value && (value->contains(u'\n') || value->contains(u'\r')))
            abort();
    }
    return 0;
}
