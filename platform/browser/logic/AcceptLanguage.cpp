/*
 * Turns the user's languages into one header value, each tag weighted a tenth below the one before
 * until the weights reach their floor.
 */
#include "platform/browser/logic/AcceptLanguage.h"

#include <algorithm>

QString AcceptLanguage::For(const QStringList& uiLanguages) {
    QStringList tags;
    for (const QString& language : uiLanguages) {
        if (language == u"C" || language.isEmpty())
            continue;
        // "zh-Hans-CN" and the like: the tags sites know are language and region.
        const QStringList parts = language.split(u'-');
        const QString tag = parts.size() > 2 ? parts.first() + u'-' + parts.last() : language;
        // "de-DE" and "en-US" give "de-DE,de;q=0.9,en-US;q=0.8,en;q=0.7"; a plain "de" is both
        // candidates and goes in once.
        for (const QString& candidate : {tag, parts.first()})
            if (!tags.contains(candidate))
                tags << candidate;
    }
    QStringList header;
    for (qsizetype i = 0; i < tags.size(); ++i) {
        // Stays at 1 from the tenth tag on, since q=0 would tell the site the language is not
        // acceptable.
        const int q = std::max(1, 10 - static_cast<int>(i));
        header << (i == 0 ? tags[i] : QStringLiteral("%1;q=0.%2").arg(tags[i]).arg(q));
    }
    return header.join(u',');
}
