#include "tools/Launcher.h"

#include "platform/literals/StringLiterals.h"
#include "platform/start/LinkHandler.h"
#include "settings/DeploymentStorage.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QSaveFile>

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// The sizes of the hicolor theme's fixed-size folders; an icon of another size is scaled to
// the nearest larger one (or the largest).
const int ThemeSizes[] = {16, 22, 24, 32, 36, 48, 64, 72, 96, 128, 192, 256, 512};
// The program's own icon, compiled into this tool.
const int ProgramIconSizes[] = {16, 32, 48, 64, 72, 96, 128};

// A file is in `result.written` from before its folder is made: a failed install takes away the
// folders made for it too.
bool Write(const QString& path, const QByteArray& content, LauncherResult& result) {
    result.written << path;
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        result.error = QStringLiteral("cannot make the folder of %1").arg(path);
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() ||
        !file.commit()) {
        result.error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

QString IconPath(const LauncherPlan& plan, const QString& sizeFolder, const QString& suffix,
                 const QString& name = QString()) {
    return plan.iconsRoot + u'/' + sizeFolder + u"/apps/"_s +
           (name.isEmpty() ? plan.appName : name) + u'.' + suffix;
}

// The icon name of the action at `index` (from 0).
QString ActionIconName(const LauncherPlan& plan, qsizetype index) {
    return plan.appName + u"-action-"_s + QString::number(index + 1);
}

bool WritePng(const LauncherPlan& plan, const QImage& image, LauncherResult& result,
              const QString& name) {
    const int side = std::max(image.width(), image.height());
    int size = ThemeSizes[std::size(ThemeSizes) - 1];
    for (const int s : ThemeSizes) {
        if (s >= side) {
            size = s;
            break;
        }
    }
    QImage icon = image;
    if (image.width() != size || image.height() != size)
        icon = image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const QString path = IconPath(plan, QStringLiteral("%1x%1").arg(size), u"png"_s, name);
    result.written << path;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !icon.save(path, "PNG")) {
        result.error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    return true;
}

// `name`: the icon's name, the launcher's own when empty (which is the program's icon when
// there is no `iconFile`).
bool InstallIcon(const LauncherPlan& plan, const QString& iconFile, LauncherResult& result,
                 const QString& name = QString()) {
    if (iconFile.isEmpty() && !name.isEmpty())
        return true;
    if (iconFile.isEmpty()) {
        for (const int size : ProgramIconSizes) {
            QFile icon(QStringLiteral(":/icons/%1.png").arg(size));
            if (!icon.open(QIODevice::ReadOnly)) {
                result.error = QStringLiteral("the program's icon is missing from this tool");
                return false;
            }
            if (!Write(IconPath(plan, QStringLiteral("%1x%1").arg(size), u"png"_s), icon.readAll(),
                       result))
                return false;
        }
        return true;
    }
    const QString suffix = QFileInfo(iconFile).suffix().toLower();
    QFile file(iconFile);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("cannot read %1: %2").arg(iconFile, file.errorString());
        return false;
    }
    const QByteArray content = file.readAll();
    if (suffix == u"svg")
        return Write(IconPath(plan, u"scalable"_s, u"svg"_s, name), content, result);
    const QImage image = QImage::fromData(content);
    if (image.isNull()) {
        result.error =
            QStringLiteral("%1 is not an icon (a PNG, SVG or XPM image is needed)").arg(iconFile);
        return false;
    }
    return WritePng(plan, image, result, name);
}

// The folders that `files` were in, and those above each up to the data or config home that
// holds it, then that home and its parents inside the home folder (a new user's home has none
// of them): the folders making a file's folder may have made. Each is removed when it is left
// empty, deepest first.
void RemoveEmptyFolders(const LauncherPlan& plan, const QStringList& files) {
    const QString home = QDir::homePath() + u'/';
    QStringList folders;
    for (const QString& file : files) {
        const QString base =
            file.startsWith(plan.configHome + u'/') ? plan.configHome : plan.dataHome;
        QString folder = QFileInfo(file).absolutePath();
        for (; folder.startsWith(base + u'/'); folder = QFileInfo(folder).absolutePath())
            folders << folder;
        for (folder = base; folder.startsWith(home); folder = QFileInfo(folder).absolutePath())
            folders << folder;
    }
    folders.removeDuplicates();
    // Deepest first: a folder's path is longer than its parent's.
    std::sort(folders.begin(), folders.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& folder : std::as_const(folders))
        QDir().rmdir(folder);
}

// The groups of a desktop entry, in order: each group's name and its keys' values, their
// escapes undone.
QList<std::pair<QString, QHash<QString, QString>>> EntryGroups(const QByteArray& entry) {
    QList<std::pair<QString, QHash<QString, QString>>> groups;
    for (const QString& line : QString::fromUtf8(entry).split(u'\n')) {
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            groups.append({line.mid(1, line.size() - 2), {}});
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (groups.isEmpty() || equals <= 0 || line.startsWith(u'#'))
            continue;
        const QString key = line.left(equals).trimmed();
        groups.last().second.insert(key, EntryValue(line.toUtf8(), key));
    }
    return groups;
}

// What the menu entry's Exec ends in when it is the program for links: the launcher's link, or
// nothing when it starts with none.
const QString LinkArguments = u" --open-link %u"_s;

QString MimeTypeLine(const QStringList& schemes) {
    QString line = u"MimeType="_s;
    for (const QString& scheme : schemes)
        line += u"x-scheme-handler/"_s + scheme + u';';
    return line + u'\n';
}

} // namespace

LauncherPlan PlanLauncher(const QString& canonicalFolder, const QString& dataHome,
                          const QString& configHome) {
    LauncherPlan plan = PlanLauncherNamed(Deployment::AppName(Deployment::Id(canonicalFolder)),
                                          dataHome, configHome);
    plan.folder = canonicalFolder;
    const QString settings = canonicalFolder + u"/dat.ini"_s;
    plan.name = ReadSettingFrom(settings, u"title"_s, SettingDefault(u"title"_s));
    plan.comment = ReadSettingFrom(settings, u"u"_s, QString());
    for (const LinkHandler& handler : Deployment::HandledLinks(plan.appName, dataHome))
        plan.schemes << handler.scheme;
    return plan;
}

LauncherPlan PlanLauncherNamed(const QString& appName, const QString& dataHome,
                               const QString& configHome) {
    LauncherPlan plan;
    plan.appName = appName;
    plan.entry = dataHome + u"/applications/"_s + plan.appName + u".desktop"_s;
    plan.autostart = configHome + u"/autostart/"_s + plan.appName + u".desktop"_s;
    plan.iconsRoot = dataHome + u"/icons/hicolor"_s;
    plan.dataHome = dataHome;
    plan.configHome = configHome;
    return plan;
}

QString ExecArgument(const QString& path) {
    // Inside double quotes, these four are escaped with a backslash...
    QString quoted = QStringLiteral("\"");
    for (const QChar c : path) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted += u'"';
    // ...and the key's value is a string: its backslashes are escaped once more, and a
    // percent sign would be a field code.
    return EntryString(quoted).replace(u'%', u"%%"_s);
}

QString EntryString(const QString& text) {
    QString escaped;
    for (const QChar c : text) {
        if (c == u'\\')
            escaped += u"\\\\"_s;
        else if (c.category() == QChar::Other_Control)
            escaped += u' ';
        else
            escaped += c;
    }
    return escaped;
}

// Reads the first line that starts with the key and an equals sign, whatever group it is in, so
// "Name" does not match "Name[de]=". A missing key and an empty value look alike to the caller.
QString EntryValue(const QByteArray& entry, const QString& key) {
    const QString prefix = key + u'=';
    for (const QString& line : QString::fromUtf8(entry).split(u'\n')) {
        if (!line.startsWith(prefix))
            continue;
        QString value;
        for (qsizetype i = prefix.size(); i < line.size(); ++i) {
            const QChar c = line[i];
            // Escapes are consumed in pairs from the left: in a\\sb the second backslash belongs
            // to the first, which gives a\sb and not a space. A lone backslash at the end of the
            // line is kept.
            if (c != u'\\' || i + 1 == line.size()) {
                value += c;
                continue;
            }
            const QChar next = line[++i];
            value += next == u's' ? u' ' : next == u'n' ? u'\n' : next == u't' ? u'\t' : next;
        }
        return value;
    }
    return QString();
}

QByteArray DesktopEntry(const LauncherPlan& plan, bool inTray) {
    QString exec = ExecArgument(plan.folder + u"/corvella"_s);
    if (inTray)
        exec = u"env CORVELLA_SHOW=tray "_s + exec;
    else if (!plan.schemes.isEmpty())
        exec += LinkArguments;
    QString text = u"[Desktop Entry]\n"
                   "Type=Application\n"
                   "Name="_s +
                   EntryString(plan.name) + u'\n';
    if (!plan.comment.isEmpty())
        text += u"Comment="_s + EntryString(plan.comment) + u'\n';
    text += u"Exec="_s + exec + u'\n';
    // A site whose installed program is gone has no menu entry.
    text += u"TryExec="_s + EntryString(plan.folder + u"/corvella"_s) + u'\n';
    // The program reads its skin from the working directory: its own folder.
    text += u"Path="_s + EntryString(plan.folder) + u'\n';
    text += u"Icon="_s + plan.appName + u'\n';
    text += u"Terminal=false\n"
            "Categories=Network;\n"
            "StartupWMClass="_s +
            plan.appName + u'\n';
    // A start in the tray shows no window that would end a launcher's busy cursor, and is no
    // menu entry.
    text += inTray ? u"StartupNotify=false\nNoDisplay=true\n"_s : u"StartupNotify=true\n"_s;
    if (inTray)
        return text.toUtf8();
    // The site's shortcuts: ids of the entry's own, the site's name as a string value alone,
    // and its address as one quoted argument after the program's one option.
    if (!plan.actions.isEmpty()) {
        text += u"Actions="_s;
        for (qsizetype i = 0; i < plan.actions.size(); ++i)
            text += u"shortcut%1;"_s.arg(i + 1);
        text += u'\n';
    }
    // Last of the group, where the running program puts it (EntryForLinks).
    if (!plan.schemes.isEmpty())
        text += MimeTypeLine(plan.schemes);
    for (qsizetype i = 0; i < plan.actions.size(); ++i) {
        const LauncherAction& action = plan.actions[i];
        text += u"\n[Desktop Action shortcut%1]\nName="_s.arg(i + 1) + EntryString(action.name) +
                u"\nExec="_s + ExecArgument(plan.folder + u"/corvella"_s) + u" --open "_s +
                ExecArgument(QString::fromLatin1(action.address.toEncoded())) + u'\n';
        if (!action.iconFile.isEmpty())
            text += u"Icon="_s + ActionIconName(plan, i) + u'\n';
    }
    return text.toUtf8();
}

QStringList ExecArguments(const QString& exec) {
    QStringList arguments;
    QString argument;
    bool quoted = false, inArgument = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == u'"')
                quoted = false;
            else if (c == u'\\' && i + 1 < exec.size())
                argument += exec[++i];
            else
                argument += c;
        } else if (c == u' ') {
            if (inArgument)
                arguments << argument;
            argument.clear();
            inArgument = false;
            continue;
        } else if (c == u'"') {
            quoted = true;
        } else {
            argument += c;
        }
        inArgument = true;
    }
    if (inArgument)
        arguments << argument;
    for (QString& a : arguments)
        if (a.contains(u"%%"_s))
            a.replace(u"%%"_s, u"%"_s);
    return arguments;
}

QList<LauncherAction> InstalledActions(const LauncherPlan& plan) {
    QFile file(plan.entry);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const auto groups = EntryGroups(file.read(1 << 20));
    if (groups.isEmpty() || groups.first().first != u"Desktop Entry")
        return {};
    QList<LauncherAction> actions;
    for (const QString& id :
         groups.first().second.value(u"Actions"_s).split(u';', Qt::SkipEmptyParts)) {
        for (const auto& [name, keys] : groups) {
            if (name != u"Desktop Action "_s + id)
                continue;
            const QStringList exec = ExecArguments(keys.value(u"Exec"_s));
            const qsizetype open = exec.indexOf(u"--open"_s);
            if (open < 0 || open + 1 >= exec.size())
                break;
            LauncherAction action{keys.value(u"Name"_s),
                                  QUrl::fromEncoded(exec[open + 1].toLatin1()), QString()};
            // Its icon: the scalable one, else the largest.
            const QString icon = keys.value(u"Icon"_s);
            if (!icon.isEmpty()) {
                QStringList sizes{u"scalable"_s};
                for (auto it = std::rbegin(ThemeSizes); it != std::rend(ThemeSizes); ++it)
                    sizes << QStringLiteral("%1x%1").arg(*it);
                for (const QString& size : std::as_const(sizes)) {
                    const QString suffix = size == u"scalable" ? u"svg"_s : u"png"_s;
                    if (const QString path = IconPath(plan, size, suffix, icon);
                        QFileInfo(path).isFile()) {
                        action.iconFile = path;
                        break;
                    }
                }
            }
            actions << action;
            break;
        }
    }
    return actions;
}

LauncherResult InstallLauncher(const LauncherPlan& plan, const QString& iconFile, bool autostart) {
    LauncherResult result;
    // Nothing of an earlier install with another icon stays behind.
    UninstallLauncher(plan);
    bool icons = InstallIcon(plan, iconFile, result);
    for (qsizetype i = 0; icons && i < plan.actions.size(); ++i)
        icons = InstallIcon(plan, plan.actions[i].iconFile, result, ActionIconName(plan, i));
    if (icons && Write(plan.entry, DesktopEntry(plan, false), result) &&
        (!autostart || Write(plan.autostart, DesktopEntry(plan, true), result)))
        return result;
    // Half an install is none.
    for (const QString& path : std::as_const(result.written))
        QFile::remove(path);
    RemoveEmptyFolders(plan, result.written);
    result.written.clear();
    return result;
}

QStringList UninstallLauncher(const LauncherPlan& plan) {
    QStringList removed;
    for (const QString& path : {plan.entry, plan.autostart})
        if (QFile::remove(path))
            removed << path;
    // The launcher's icon and its actions' ("corvella-<id>-action-1"; no deployment's name
    // goes on after its hash).
    QStringList names;
    for (const QString& name : {plan.appName, plan.appName + u"-action-*"_s})
        for (const char* suffix : {".png", ".svg", ".xpm"})
            names << name + QString::fromLatin1(suffix);
    QDirIterator icons(plan.iconsRoot, names, QDir::Files, QDirIterator::Subdirectories);
    while (icons.hasNext()) {
        const QString path = icons.next();
        if (QFileInfo(path).absolutePath().endsWith(u"/apps") && QFile::remove(path))
            removed << path;
    }
    // Only the folders the removed files were in, and above them: an empty folder beside them
    // (another size's icons, the autostart folder when there was no autostart entry) is not
    // the launcher's.
    RemoveEmptyFolders(plan, removed);
    return removed;
}

QByteArray EntryForLinks(const QByteArray& entry, const QStringList& schemes) {
    QStringList lines = QString::fromUtf8(entry).split(u'\n');
    // The first group's keys: up to the next group.
    qsizetype end = 1;
    while (end < lines.size() && !lines[end].startsWith(u'['))
        ++end;
    qsizetype exec = -1;
    for (qsizetype i = end - 1; i >= 1; --i) {
        if (lines[i].startsWith(u"MimeType="_s)) {
            lines.removeAt(i);
            --end;
        } else if (lines[i].startsWith(u"Exec="_s)) {
            exec = i;
        }
    }
    if (exec < 0)
        return entry;
    if (lines[exec].endsWith(LinkArguments))
        lines[exec].chop(LinkArguments.size());
    if (!schemes.isEmpty()) {
        lines[exec] += LinkArguments;
        // After the group's last key: before the empty lines that end it.
        qsizetype at = end;
        while (at > 1 && lines[at - 1].isEmpty())
            --at;
        lines.insert(at, MimeTypeLine(schemes).chopped(1));
    }
    return lines.join(u'\n').toUtf8();
}

bool InstalledEntryForLinks(const QString& entryPath, const QStringList& schemes, QString* error) {
    QFile file(entryPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray entry = file.read(1 << 20);
    file.close();
    const QByteArray changed = EntryForLinks(entry, schemes);
    if (changed == entry)
        return true;
    LauncherResult result;
    if (!Write(entryPath, changed, result)) {
        *error = result.error;
        return false;
    }
    return true;
}

QByteArray DefaultsWithout(const QByteArray& mimeApps, const QString& desktopId,
                           QStringList* schemes) {
    QStringList lines = QString::fromUtf8(mimeApps).split(u'\n');
    bool inDefaults = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.startsWith(u'[')) {
            inDefaults = line == u"[Default Applications]" || line == u"[Added Associations]";
            continue;
        }
        const QString prefix = u"x-scheme-handler/"_s;
        const qsizetype equals = line.indexOf(u'=');
        if (!inDefaults || !line.startsWith(prefix) || equals < 0)
            continue;
        QStringList ids = line.mid(equals + 1).split(u';', Qt::SkipEmptyParts);
        if (ids.removeAll(desktopId) == 0)
            continue;
        const QString scheme = line.mid(prefix.size(), equals - prefix.size()).trimmed();
        if (!schemes->contains(scheme))
            *schemes << scheme;
        if (ids.isEmpty())
            lines.removeAt(i--);
        else
            lines[i] = line.left(equals + 1) + ids.join(u';') + u';';
    }
    return lines.join(u'\n').toUtf8();
}

QStringList RemoveLinkDefaults(const QString& configHome, const QString& appName, QString* error) {
    const QString path = configHome + u"/mimeapps.list"_s;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = file.read(1 << 20);
    file.close();
    QStringList schemes;
    const QByteArray changed = DefaultsWithout(text, appName + u".desktop"_s, &schemes);
    LauncherResult result;
    if (!schemes.isEmpty() && !Write(path, changed, result)) {
        *error = result.error;
        return {};
    }
    return schemes;
}
