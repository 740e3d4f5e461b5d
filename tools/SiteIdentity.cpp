/*
 * Reads a page's HTML and a web app manifest's JSON into plain structs of names, icons and
 * shortcuts, without fetching anything itself. FromPage scans the link and meta tags with regular
 * expressions and gives the manifest's address; a caller can pass that address and the manifest's
 * bytes to FromManifest. Both resolve relative addresses against the URL they are given, and
 * malformed input leaves fields empty instead of raising an error. Ranked then puts an icon list
 * in the order to try it and drops repeated addresses.
 */
#include "tools/SiteIdentity.h"

#include "platform/literals/StringLiterals.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>

namespace SiteIdentity {

namespace {

// The attributes of one tag ("rel", "href"...), names in lower case, entities in values left
// as they are but "&amp;" (what addresses carry).
QHash<QString, QString> Attributes(QStringView tag) {
    static const QRegularExpression attribute(
        uR"re(([A-Za-z_:][-A-Za-z0-9_:.]*)\s*(?:=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'=<>`]+)))?)re"_s);
    QHash<QString, QString> found;
    for (const QRegularExpressionMatch& m : attribute.globalMatch(tag.toString())) {
        const QString name = m.captured(1).toLower();
        // At most one of the three value groups takes part in a match. An attribute without a
        // value fills none, and captured(4) then gives a null string.
        QString value = m.hasCaptured(2)   ? m.captured(2)
                        : m.hasCaptured(3) ? m.captured(3)
                                           : m.captured(4);
        // The first of two attributes with the same name counts, as in an HTML parser.
        if (!found.contains(name))
            found.insert(name, value.replace(u"&amp;"_s, u"&"_s).trimmed());
    }
    return found;
}

// The largest square size of a "sizes" value ("48x48 96x96", "any"); 0 for none.
int LargestSize(const QString& sizes) {
    int largest = 0;
    for (const QString& size : sizes.toLower().split(u' ', Qt::SkipEmptyParts)) {
        const QStringList sides = size.split(u'x');
        bool okWidth = false, okHeight = false;
        // value() gives an empty string for a missing side and toInt then fails, so "any" is
        // passed over without an index check. "48x32" is too, as it is not square.
        const int width = sides.value(0).toInt(&okWidth);
        const int height = sides.value(1).toInt(&okHeight);
        if (sides.size() == 2 && okWidth && okHeight && width == height)
            largest = std::max(largest, width);
    }
    return largest;
}

bool Scalable(const QString& type, const QUrl& address) {
    // Either sign is enough. path() leaves the query out, so "/logo.svg?v=2" counts.
    return type.trimmed().toLower() == u"image/svg+xml" ||
           address.path().endsWith(u".svg"_s, Qt::CaseInsensitive);
}

} // namespace

PageLinks FromPage(const QByteArray& html, const QUrl& page) {
    PageLinks links;
    const QString text = QString::fromUtf8(html);
    static const QRegularExpression tag(uR"(<(link|meta)\b([^>]*)>)"_s,
                                        QRegularExpression::CaseInsensitiveOption);
    for (const QRegularExpressionMatch& m : tag.globalMatch(text)) {
        const QHash<QString, QString> a = Attributes(m.capturedView(2));
        if (m.captured(1).toLower() == u"meta") {
            // An empty name does not count as found, so a later tag can still give one.
            if (a.value(u"name"_s).toLower() == u"application-name" &&
                links.applicationName.isEmpty())
                links.applicationName = a.value(u"content"_s);
            continue;
        }
        // Whole words are compared: "shortcut icon" holds "icon", "mask-icon" does not.
        const QStringList rel = a.value(u"rel"_s).toLower().split(u' ', Qt::SkipEmptyParts);
        const QString href = a.value(u"href"_s);
        // An empty href would resolve to the page itself.
        if (href.isEmpty())
            continue;
        const QUrl address = page.resolved(QUrl(href));
        if (rel.contains(u"manifest"_s) && links.manifest.isEmpty()) {
            links.manifest = address;
        } else if (rel.contains(u"icon"_s) || rel.contains(u"apple-touch-icon"_s) ||
                   rel.contains(u"apple-touch-icon-precomposed"_s)) {
            Icon icon;
            icon.address = address;
            icon.svg = Scalable(a.value(u"type"_s), address);
            icon.declared = LargestSize(a.value(u"sizes"_s));
            // A touch icon without sizes is drawn at 180 pixels.
            if (icon.declared == 0 && !rel.contains(u"icon"_s))
                icon.declared = 180;
            links.icons << icon;
        }
    }
    Icon favicon;
    favicon.address = page.resolved(QUrl(u"/favicon.ico"_s));
    favicon.favicon = true;
    links.icons << favicon;
    return links;
}

namespace {

// The name of a manifest's object: "name", else "short_name".
QString NameOf(const QJsonObject& o) {
    const QString name = o.value(u"name"_s).toString().trimmed();
    return name.isEmpty() ? o.value(u"short_name"_s).toString().trimmed() : name;
}

QList<Icon> IconsOf(const QJsonArray& entries, const QUrl& manifest) {
    QList<Icon> icons;
    for (const QJsonValue& entry : entries) {
        const QJsonObject o = entry.toObject();
        const QString src = o.value(u"src"_s).toString().trimmed();
        // A missing purpose means "any"; "maskable any" is kept, "maskable" alone is not.
        const QStringList purposes =
            o.value(u"purpose"_s).toString(u"any"_s).toLower().split(u' ', Qt::SkipEmptyParts);
        if (src.isEmpty() || !purposes.contains(u"any"_s))
            continue;
        Icon icon;
        icon.address = manifest.resolved(QUrl(src));
        icon.svg = Scalable(o.value(u"type"_s).toString(), icon.address) ||
                   o.value(u"sizes"_s).toString().trimmed().toLower() == u"any";
        icon.declared = LargestSize(o.value(u"sizes"_s).toString());
        icons << icon;
    }
    return icons;
}

} // namespace

Manifest FromManifest(const QByteArray& json, const QUrl& manifest) {
    Manifest found;
    // Invalid JSON, or a root that is not an object, gives an empty object and so an empty
    // Manifest.
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    found.name = NameOf(root);
    found.icons = IconsOf(root.value(u"icons"_s).toArray(), manifest);
    for (const QJsonValue& entry : root.value(u"shortcuts"_s).toArray()) {
        const QJsonObject o = entry.toObject();
        const QString url = o.value(u"url"_s).toString().trimmed();
        // An empty url would resolve to the manifest's own address.
        if (url.isEmpty())
            continue;
        found.shortcuts << Shortcut{NameOf(o), manifest.resolved(QUrl(url)),
                                    IconsOf(o.value(u"icons"_s).toArray(), manifest)};
    }
    return found;
}

QList<Icon> Ranked(QList<Icon> icons) {
    // Tuples compare from the left, false before true: an SVG without a size gives (false, false,
    // true, 0), a 192 pixel PNG (false, true, false, -192), a 48 pixel one (false, true, false,
    // -48).
    auto order = [](const Icon& icon) {
        // Scalable first, the favicon last, sized ones before those without a size.
        return std::tuple(icon.favicon, !icon.svg, icon.declared == 0, -icon.declared);
    };
    // Stable, so icons of equal rank stay in the site's order.
    std::stable_sort(icons.begin(), icons.end(),
                     [&](const Icon& a, const Icon& b) { return order(a) < order(b); });
    // Repeats go after sorting, so the best-ranked entry of an address stays: a /favicon.ico the
    // page links itself wins over the one FromPage adds.
    QList<Icon> once;
    for (const Icon& icon : icons)
        if (std::none_of(once.cbegin(), once.cend(),
                         [&](const Icon& kept) { return kept.address == icon.address; }))
            once << icon;
    return once;
}

} // namespace SiteIdentity
