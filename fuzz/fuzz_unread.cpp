// The unread count read from a page's title: whatever a site puts there, the count is 0 or
// what the title shows (at most "9999+"), and a count the title starts with is the one read.
#include "platform/browser/logic/UnreadCount.h"
#include "platform/literals/StringLiterals.h"

#include <QString>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const QString title = QString::fromUtf8(reinterpret_cast<const char*>(data) + 2,
                                            static_cast<qsizetype>(size) - 2);
    const int count = UnreadCount::FromTitle(title);
    if (count < 0 || count > 10000)
        abort();
    if (count > 0 && !title.contains(QString::number(count)) &&
        !title.contains(QString::number(count - 1) + u'+'))
        abort();
    // A count in front of any title is the one read, whatever the rest of it shows.
    const int front = (data[0] << 8 | data[1]) % 9999 + 1;
    if (UnreadCount::FromTitle(u"(%1) "_s.arg(front) + title) != front)
        abort();
    return 0;
}
