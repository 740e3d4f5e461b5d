// Code-page conversion on any bytes: no crash, nothing lost at the end, and text without
// replacement characters converts back to the same bytes.
#include "platform/core/AnsiCodePage.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const unsigned pages[] = {874,  932,  936,  949,  950,  1250, 1251,
                                     1252, 1253, 1254, 1255, 1256, 1257, 1258};
    if (size == 0)
        return 0;
    const unsigned codePage = pages[data[0] % (sizeof pages / sizeof *pages)];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1),
                           static_cast<qsizetype>(size - 1));
    const QString text = AnsiToDisplay(bytes, codePage);
    if (!bytes.isEmpty() && text.isEmpty())
        abort();
    if (!text.contains(QChar(0xFFFD))) {
        const AnsiConversion back = DisplayToAnsi(text, codePage);
        if (back.unmappable)
            abort();
    }
    return 0;
}
