/*
 * Turns the bytes of a skin file into one of three results: a filled Skin, the number of a version
 * that is not the current one, or the reason the content cannot be used. The format name and
 * version are checked before the rest is read, so another version is never judged by this
 * version's rules. The helpers throw Invalid at the first bad value and ParseSkin catches it, so
 * no half-filled Skin gets out.
 */
#include "platform/core/SkinFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace {

struct Invalid {
    QString reason;
};

QColor ColorOf(const QJsonObject& colors, const char* key) {
    const QJsonValue value = colors.value(QLatin1String(key));
    if (!value.isString())
        throw Invalid{QStringLiteral("colour \"%1\" is missing").arg(QLatin1String(key))};
    // Takes the forms QColor itself reads, such as "#336699" or "red".
    const QColor color = QColor::fromString(value.toString());
    if (!color.isValid())
        throw Invalid{QStringLiteral("colour \"%1\" is not a colour").arg(QLatin1String(key))};
    return color;
}

// Both bounds are allowed. A missing key or a string fails as a wrong number does; 4.0 passes as
// 4, while 4.5 differs from its floor and throws.
int IntOf(const QJsonObject& object, const char* key, int min, int max) {
    const QJsonValue value = object.value(QLatin1String(key));
    const double number = value.toDouble(-1);
    // Range first: converting a double outside int's range is undefined.
    if (!value.isDouble() || !(number >= min && number <= max) || number != std::floor(number))
        throw Invalid{QStringLiteral("\"%1\" must be a whole number from %2 to %3")
                          .arg(QLatin1String(key))
                          .arg(min)
                          .arg(max)};
    return static_cast<int>(number);
}

// A missing key gives an empty list, not an error, so a skin may leave a glyph out. A stroke is
// x1, y1, x2, y2: [2, 2, 8, 8] is a line from (2, 2) to (8, 8).
QList<QLineF> GlyphOf(const QJsonObject& glyphs, const char* key) {
    QList<QLineF> lines;
    for (const auto& stroke : glyphs.value(QLatin1String(key)).toArray()) {
        const QJsonArray p = stroke.toArray();
        // A stroke that is not an array reads as an empty one and is refused here by its size of
        // 0.
        if (p.size() != 4)
            throw Invalid{QStringLiteral("glyph \"%1\" has a stroke that is not four numbers")
                              .arg(QLatin1String(key))};
        for (const auto& v : p)
            if (!v.isDouble() || v.toDouble() < 0 || v.toDouble() > 10)
                throw Invalid{
                    QStringLiteral("glyph \"%1\" leaves the 10 x 10 grid").arg(QLatin1String(key))};
        lines << QLineF(p[0].toDouble(), p[1].toDouble(), p[2].toDouble(), p[3].toDouble());
    }
    return lines;
}

} // namespace

SkinParseResult ParseSkin(const QByteArray& content) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(content, &error);
    // A null document means the text did not parse, so the parser's message is passed on; a
    // top-level array parses but is no object.
    if (!document.isObject())
        return SkinMalformed{document.isNull() ? error.errorString()
                                               : QStringLiteral("not a skin description")};
    const QJsonObject root = document.object();
    if (root.value(u"format").toString() != u"corvella-skin")
        return SkinMalformed{QStringLiteral("not a skin description")};
    const QJsonValue version = root.value(u"version");
    if (!version.isDouble())
        return SkinMalformed{QStringLiteral("the format version is missing")};
    // Compared as a double, so 1.5 does not pass for 1; toInt() then reports such a fraction as 0.
    if (version.toDouble() != SkinFormatVersion)
        return SkinOldVersion{version.toInt()};
    try {
        Skin skin;
        skin.name = root.value(u"name").toString();
        const QJsonObject frame = root.value(u"frame").toObject();
        // A missing "frame" object reads as an empty one and so fails at "border": the defaults in
        // Skin do not stand in for these three.
        skin.border = IntOf(frame, "border", 0, 32);
        skin.captionHeight = IntOf(frame, "captionHeight", 12, 64);
        skin.buttonWidth = IntOf(frame, "buttonWidth", 12, 96);
        const QJsonObject colors = root.value(u"colors").toObject();
        skin.frame = ColorOf(colors, "frame");
        skin.frameEdge = ColorOf(colors, "frameEdge");
        skin.caption = ColorOf(colors, "caption");
        skin.captionInactive = ColorOf(colors, "captionInactive");
        skin.captionText = ColorOf(colors, "captionText");
        skin.captionTextInactive = ColorOf(colors, "captionTextInactive");
        skin.buttonHover = ColorOf(colors, "buttonHover");
        skin.buttonPressed = ColorOf(colors, "buttonPressed");
        skin.closeHover = ColorOf(colors, "closeHover");
        skin.glyph = ColorOf(colors, "glyph");
        skin.buttonFace = ColorOf(colors, "buttonFace");
        skin.statusBackground = ColorOf(colors, "statusBackground");
        skin.statusText = ColorOf(colors, "statusText");
        skin.statusEdge = ColorOf(colors, "statusEdge");
        const QJsonObject glyphs = root.value(u"glyphs").toObject();
        // Optional, unlike the sizes and colours: without a number here the width is 1.2.
        skin.glyphWidth = glyphs.value(u"width").toDouble(1.2);
        if (skin.glyphWidth <= 0 || skin.glyphWidth > 4)
            throw Invalid{QStringLiteral("glyph width must be above 0 and at most 4")};
        skin.closeGlyph = GlyphOf(glyphs, "close");
        skin.minimizeGlyph = GlyphOf(glyphs, "minimize");
        skin.maximizeGlyph = GlyphOf(glyphs, "maximize");
        skin.restoreGlyph = GlyphOf(glyphs, "restore");
        const QJsonObject styles = root.value(u"styles").toObject();
        // A style sheet that is missing or not a string becomes empty text, without an error.
        skin.progressBarStyle = styles.value(u"progressBar").toString();
        skin.menuStyle = styles.value(u"menu").toString();
        skin.dialogStyle = styles.value(u"dialog").toString();
        return skin;
    } catch (const Invalid& invalid) {
        return SkinMalformed{invalid.reason};
    }
}
