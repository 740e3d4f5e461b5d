#include "tools/FromSite.h"

#include "platform/core/AnsiCodePage.h"
#include "platform/literals/StringLiterals.h"
#include "platform/network/OutsideAddress.h"
#include "platform/network/SiteRule.h"
#include "settings/SettingsFile.h"
#include "tools/PlainText.h"
#include "tools/SafeSvg.h"
#include "tools/SiteFetcher.h"
#include "tools/SiteIdentity.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>

namespace {

// Limits handed to the fetcher for each kind of download; 4 << 20 is 4194304.
constexpr qint64 PageLimit = 4 << 20;
constexpr qint64 ManifestLimit = 1 << 20;
constexpr qint64 IconLimit = 2 << 20;
// The size a launcher draws its largest icons at: an icon this large ends the search.
constexpr int Enough = 128;

// The largest square raster image in `data` (an ICO holds several); null when there is none.
// A drawing is never read here, whatever it is named: Qt's SVG image plugin, where the
// desktop has it, would draw what SafeSvg refused (another file of this machine, an entity
// that never ends expanding).
QImage LargestSquare(const QByteArray& data) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (reader.format().startsWith("svg"))
        return {};
    QImage best;
    for (int i = 0; i < std::max(1, reader.imageCount()); ++i) {
        if (i > 0 && !reader.jumpToImage(i))
            break;
        const QImage image = reader.read();
        if (!image.isNull() && image.width() == image.height() &&
            (best.isNull() || image.width() > best.width()))
            best = image;
    }
    return best;
}

// A name as a site gives it, without what a terminal or a launcher would take for more than
// text (PlainText::IsControl).
QString TextOnly(const QString& name) {
    QString text;
    for (const QChar c : name)
        if (!PlainText::IsControl(c))
            text += c;
    return text.trimmed();
}

struct Chosen {
    QString file, from;
};

// The best of `ranked` icons, fetched and checked, written into `scratch` as `baseName` with
// its type's suffix: the first plain drawing, else the largest square raster image (one of
// Enough pixels ends the search); what is left out goes to `notes`.
Chosen BestIcon(SiteFetcher& fetcher, const QList<SiteIdentity::Icon>& ranked,
                const QString& scratch, const QString& baseName, QStringList& notes) {
    QImage best;
    QString bestFrom;
    for (const SiteIdentity::Icon& icon : ranked) {
        if (!best.isNull() && best.width() >= Enough)
            break;
        const QString address = icon.address.toString();
        if (!fetcher.OfTheSite(icon.address)) {
            notes << QStringLiteral("the icon %1 is left out: it is not of the site").arg(address);
            continue;
        }
        const SiteFetcher::Result got = fetcher.Get(icon.address, IconLimit);
        if (!got.error.isEmpty()) {
            if (!icon.favicon) // most sites have none there; only a named icon is worth a line
                notes << QStringLiteral("the icon %1 is left out: %2").arg(address, got.error);
            continue;
        }
        // A scalable icon is written as it came, for the desktop to draw: only a plain drawing
        // (a raster image under a scalable name is taken as one below).
        const QString refusal = icon.svg ? SafeSvg::Refusal(got.body) : QString();
        if (icon.svg && refusal.isEmpty()) {
            const QString file = QDir(scratch).filePath(baseName + u".svg"_s);
            QFile out(file);
            if (out.open(QIODevice::WriteOnly) && out.write(got.body) == got.body.size())
                return {file, QStringLiteral("%1, scalable").arg(address)};
            continue;
        }
        const QImage image = LargestSquare(got.body);
        if (image.isNull()) {
            notes << QStringLiteral("the icon %1 is left out: %2")
                         .arg(address, refusal.isEmpty() ? u"not a square image"_s : refusal);
            continue;
        }
        if (best.isNull() || image.width() > best.width()) {
            best = image;
            bestFrom = QStringLiteral("%1, %2 px").arg(address).arg(image.width());
        }
    }
    const QString file = QDir(scratch).filePath(baseName + u".png"_s);
    if (!best.isNull() && best.save(file, "PNG"))
        return {file, bestFrom};
    return {};
}

} // namespace

FromSite ReadFromSite(const QString& folder, const QString& scratch) {
    FromSite found;
    const QString settings = QDir(folder).filePath(u"dat.ini"_s);
    const QUrl page(ReadSettingFrom(settings, u"u"_s, QString()).trimmed());
    if (page.scheme() != u"http" && page.scheme() != u"https") {
        found.error = QStringLiteral("the deployment's address (u) is not a web address");
        return found;
    }
    QString proxyError;
    const ProxySetting proxy =
        ProxySetting::Parse(ReadSettingFrom(settings, u"proxy"_s, QString()), &proxyError);
    if (!proxyError.isEmpty())
        found.notes << QStringLiteral("the setting proxy is left out: %1").arg(proxyError);
    const QStringList sites =
        SiteRule::ParseHosts(ReadSettingFrom(settings, u"sites"_s, QString()));
    SiteFetcher fetcher(page, proxy,
                        TrustedCertificates::Load(TrustedCertificates::FolderIn(folder)), sites);

    const SiteFetcher::Result html = fetcher.Get(page, PageLimit);
    if (!html.error.isEmpty()) {
        found.error = QStringLiteral("the site could not be read: %1").arg(html.error);
        return found;
    }
    const SiteIdentity::PageLinks links = SiteIdentity::FromPage(html.body, page);
    QList<SiteIdentity::Icon> icons = links.icons;
    QList<SiteIdentity::Shortcut> shortcuts;
    found.name = TextOnly(links.applicationName);
    if (!links.manifest.isEmpty()) {
        const SiteFetcher::Result manifest = fetcher.Get(links.manifest, ManifestLimit);
        if (manifest.error.isEmpty()) {
            const SiteIdentity::Manifest read =
                SiteIdentity::FromManifest(manifest.body, links.manifest);
            if (const QString name = TextOnly(read.name); !name.isEmpty())
                found.name = name;
            icons << read.icons;
            shortcuts = read.shortcuts;
        } else {
            found.notes << QStringLiteral("the manifest %1 is left out: %2")
                               .arg(links.manifest.toString(), manifest.error);
        }
    }

    const Chosen icon =
        BestIcon(fetcher, SiteIdentity::Ranked(icons), scratch, u"icon"_s, found.notes);
    found.iconFile = icon.file;
    found.iconFrom = icon.from;
    for (const SiteIdentity::Shortcut& shortcut : std::as_const(shortcuts)) {
        const QString address = QString::fromLatin1(shortcut.address.toEncoded());
        const QString name = TextOnly(shortcut.name);
        if (name.isEmpty()) {
            found.notes
                << QStringLiteral("the shortcut %1 is left out: it has no name").arg(address);
            continue;
        }
        if (const QString refusal = OutsideAddress::Refusal(shortcut.address, page, sites);
            !refusal.isEmpty()) {
            found.notes << QStringLiteral("the shortcut \"%1\" is left out: %2").arg(name, refusal);
            continue;
        }
        if (found.shortcuts.size() == FromSite::MaxShortcuts) {
            found.notes << QStringLiteral(
                               "the shortcut \"%1\" is left out: a launcher takes at most "
                               "%2")
                               .arg(name)
                               .arg(FromSite::MaxShortcuts);
            continue;
        }
        const Chosen chosen = BestIcon(fetcher, SiteIdentity::Ranked(shortcut.icons), scratch,
                                       u"action-%1"_s.arg(found.shortcuts.size() + 1), found.notes);
        found.shortcuts << FromSite::Shortcut{name, shortcut.address, chosen.file, chosen.from};
    }
    return found;
}
