#include "platform/core/FileNames.h"

namespace {

// An extension longer than this is no extension worth keeping when a name is cut.
const int MaxExtension = 16;

bool Dropped(QChar c) {
    // Control characters, and format characters such as the right-to-left override that
    // make "evil\u202Etxt.exe" read as "evilexe.txt".
    return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
}

bool Separator(QChar c) {
    return c == u'/' || c == u'\\';
}

QString Clean(const QString& proposed) {
    QString name;
    name.reserve(proposed.size());
    for (const QChar c : proposed)
        if (!Dropped(c))
            name += c;
    // What climbs out or hides ("../../", "/", ".") goes; the separators left join the parts.
    qsizetype start = 0;
    while (start < name.size() &&
           (name[start] == u'.' || name[start].isSpace() || Separator(name[start])))
        ++start;
    name.remove(0, start);
    for (QChar& c : name)
        if (Separator(c))
            c = u'_';
    while (!name.isEmpty() && (name.back() == u'.' || name.back().isSpace()))
        name.chop(1);
    return name;
}

// Cuts at a character boundary so that the UTF-8 form fits, keeping a short extension.
QString Fit(const QString& name, int maxBytes) {
    if (name.toUtf8().size() <= maxBytes)
        return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString extension =
        dot > 0 && name.size() - dot <= MaxExtension + 1 ? name.mid(dot) : QString();
    QString base = name.left(name.size() - extension.size());
    const qsizetype room = maxBytes - extension.toUtf8().size();
    while (!base.isEmpty() && base.toUtf8().size() > room) {
        base.chop(1);
        // Never half a surrogate pair.
        if (!base.isEmpty() && base.back().isHighSurrogate())
            base.chop(1);
    }
    return base + extension;
}

} // namespace

QString SafeFileName(const QString& proposed, const QString& fallback, int maxBytes) {
    for (const QString& candidate : {proposed, fallback}) {
        const QString name = Fit(Clean(candidate), maxBytes);
        if (!name.isEmpty())
            return name;
    }
    return QStringLiteral("download");
}
