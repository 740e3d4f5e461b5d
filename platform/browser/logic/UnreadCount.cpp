#include "platform/browser/logic/UnreadCount.h"

#include "platform/literals/StringLiterals.h"

#include <QRegularExpression>

int UnreadCount::FromTitle(const QString& title) {
    // A number of one to four digits, "+" allowed after it, in round or square brackets at
    // the title's start or end: what a count looks like, and not a year in a title's middle.
    static const QRegularExpression count(
        uR"(^\s*[(\[]\s*(\d{1,4})(\+?)\s*[)\]]|[(\[]\s*(\d{1,4})(\+?)\s*[)\]]\s*$)"_s);
    const QRegularExpressionMatch match = count.match(title);
    if (!match.hasMatch())
        return 0;
    const bool atStart = match.capturedStart(1) >= 0;
    const int number = match.captured(atStart ? 1 : 3).toInt();
    const bool more = !match.captured(atStart ? 2 : 4).isEmpty();
    return more ? number + 1 : number;
}
