/*
 * Derives a deployment's folders from its application name and the XDG homes, and keeps small text
 * files in them. The paths are put together as strings. The kept files go through two private
 * helpers, one that reads a capped, trimmed text and one that replaces a file whole. The functions
 * that record or remember something read it back first and write only on a difference. No state is
 * held in memory between calls: what one run leaves for the next is in the files.
 */
#include "settings/DeploymentStorage.h"

#include "platform/literals/StringLiterals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>

namespace {

// An unset or empty variable counts like a relative one. An accepted value is cleaned, so
// "/data//x/" becomes "/data/x" before other parts are joined to it.
QString XdgHome(const char* variable, const QString& fallback) {
    // XDG homes must be absolute paths; a relative one is ignored.
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::homePath() + fallback;
}

// A line the program keeps in a deployment's data folder, written whole or not at all.
bool WriteKept(const QString& data, const QString& name, const QString& text) {
    // QSaveFile writes to a temporary file beside the target and puts it in the target's place at
    // commit(), so a reader sees the old line or the new one, not half of one.
    QSaveFile kept(data + u'/' + name);
    const QByteArray content = text.toUtf8() + '\n';
    // The order matters: the temporary file needs the folder to exist, and a short write must stop
    // before commit(), which leaves the earlier file as it was.
    return QDir().mkpath(data) && kept.open(QIODevice::WriteOnly) &&
           kept.write(content) == content.size() && kept.commit();
}

// That line, trimmed, read up to `most` bytes; empty when there is none.
QString ReadKept(const QString& data, const QString& name, qint64 most) {
    QFile kept(data + u'/' + name);
    if (!kept.open(QIODevice::ReadOnly))
        return QString();
    // Trimming takes off the newline WriteKept added, so a text can be compared with what was
    // written. A longer file is cut at `most` bytes, not refused.
    return QString::fromUtf8(kept.read(most)).trimmed();
}

} // namespace

QString Deployment::Organization() {
    return QStringLiteral("corvella");
}

QString Deployment::ProfileName() {
    return QStringLiteral("browser");
}

Deployment::Storage Deployment::StorageOf(const QString& appName, const QString& dataHome,
                                          const QString& cacheHome) {
    const QString tail = u"/QtWebEngine/"_s + ProfileName();
    return {DataFolderOf(appName, dataHome) + tail, DataFolderOf(appName, cacheHome) + tail};
}

QString Deployment::DataFolderOf(const QString& appName, const QString& dataHome) {
    return dataHome + u'/' + Organization() + u'/' + appName;
}

bool Deployment::RecordFolder(const QString& appName, const QString& dataHome,
                              const QString& folder) {
    return RecordedFolder(appName, dataHome) == folder ||
           WriteKept(DataFolderOf(appName, dataHome), u"folder"_s, folder);
}

QString Deployment::RememberedColors(const QString& appName, const QString& dataHome) {
    // "light" and its newline take 6 bytes, so 16 are enough. Other content reads as empty, as if
    // nothing had been remembered.
    const QString colors = ReadKept(DataFolderOf(appName, dataHome), u"desktop-colors"_s, 16);
    return colors == u"dark" || colors == u"light" ? colors : QString();
}

bool Deployment::RememberColors(const QString& appName, const QString& dataHome,
                                const QString& colors) {
    // Empty `colors` with no file kept already match, and nothing is written. With "dark" kept,
    // they write a bare newline, which reads back as empty.
    return RememberedColors(appName, dataHome) == colors ||
           WriteKept(DataFolderOf(appName, dataHome), u"desktop-colors"_s, colors);
}

QString Deployment::RecordedFolder(const QString& appName, const QString& dataHome) {
    return ReadKept(DataFolderOf(appName, dataHome), u"folder"_s, 8192);
}

QList<LinkHandler> Deployment::HandledLinks(const QString& appName, const QString& dataHome) {
    QList<LinkHandler> handlers;
    const QString text = ReadKept(DataFolderOf(appName, dataHome), u"link-handlers"_s, 65536);
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
        // The first space divides the line: what precedes it is the scheme, all the rest the
        // template.
        const LinkHandler handler{line.section(u' ', 0, 0), line.section(u' ', 1).trimmed()};
        // The first accepted line of a scheme wins and later ones are dropped, so the list has one
        // handler for a scheme at most. RecordHandledLink relies on that.
        const bool known = std::any_of(handlers.cbegin(), handlers.cend(),
                                       [&](const auto& h) { return h.scheme == handler.scheme; });
        if (!known && LinkHandler::SchemeAllowed(handler.scheme) &&
            LinkHandler::PatternAllowed(handler.pattern))
            handlers << handler;
    }
    return handlers;
}

bool Deployment::RecordHandledLink(const QString& appName, const QString& dataHome,
                                   const LinkHandler& handler) {
    // The file is written anew from this filtered list, so a line that HandledLinks leaves out is
    // gone from the file after the next write.
    QList<LinkHandler> handlers = HandledLinks(appName, dataHome);
    QStringList lines;
    bool replaced = false;
    for (LinkHandler& known : handlers) {
        if (known.scheme == handler.scheme) {
            if (known == handler)
                return true;
            // Replacing in place keeps the order: with schemes a, b, c kept, a new template for b
            // still stands second. A scheme not yet kept goes last.
            known = handler;
            replaced = true;
        }
        lines << known.scheme + u' ' + known.pattern;
    }
    if (!replaced)
        lines << handler.scheme + u' ' + handler.pattern;
    return WriteKept(DataFolderOf(appName, dataHome), u"link-handlers"_s, lines.join(u'\n'));
}

Deployment::Storage Deployment::SharedStorage(const QString& dataHome, const QString& cacheHome) {
    // Where the engine put a profile named "corvella" of an application named "corvella".
    const QString tail = QStringLiteral("/corvella/QtWebEngine/corvella");
    return {dataHome + tail, cacheHome + tail};
}

QString Deployment::DataHome() {
    return XdgHome("XDG_DATA_HOME", QStringLiteral("/.local/share"));
}

QString Deployment::CacheHome() {
    return XdgHome("XDG_CACHE_HOME", QStringLiteral("/.cache"));
}

QString Deployment::ConfigHome() {
    return XdgHome("XDG_CONFIG_HOME", QStringLiteral("/.config"));
}

Deployment::Adoption Deployment::AdoptSharedStorage(const Storage& shared, const Storage& own,
                                                    QString* error) {
    // The test is on the browser's own data folder, not on the deployment's folder above it, so a
    // "folder" or "desktop-colors" file written earlier does not prevent the adoption.
    if (QFileInfo::exists(own.data) || !QFileInfo(shared.data).isDir())
        return Adoption::NotNeeded;
    // A rename does not make missing folders, so the one that will hold own.data has to be there
    // first.
    const QString parent = QFileInfo(own.data).absolutePath();
    if (!QDir().mkpath(parent)) {
        if (error)
            *error = QStringLiteral("cannot make %1").arg(parent);
        return Adoption::Failed;
    }
    if (!QDir().rename(shared.data, own.data)) {
        // Another deployment starting at the same moment may have taken it first.
        if (!QFileInfo::exists(shared.data))
            return Adoption::NotNeeded;
        if (error)
            *error = QStringLiteral("cannot move %1 to %2").arg(shared.data, own.data);
        return Adoption::Failed;
    }
    // Only the data decides the result. The cache moves when its place is free, and a failure here
    // is not reported, since the data is already in its new place.
    if (QFileInfo(shared.cache).isDir() && !QFileInfo::exists(own.cache) &&
        QDir().mkpath(QFileInfo(own.cache).absolutePath()))
        QDir().rename(shared.cache, own.cache);
    return Adoption::Adopted;
}
