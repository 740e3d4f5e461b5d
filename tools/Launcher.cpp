#include "tools/Launcher.h"

#include "platform/literals/StringLiterals.h"
#include "settings/DeploymentStorage.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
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

QString IconPath(const LauncherPlan& plan, const QString& sizeFolder, const QString& suffix) {
    return plan.iconsRoot + u'/' + sizeFolder + u"/apps/"_s + plan.appName + u'.' + suffix;
}

bool WritePng(const LauncherPlan& plan, const QImage& image, LauncherResult& result) {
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
    const QString path = IconPath(plan, QStringLiteral("%1x%1").arg(size), u"png"_s);
    result.written << path;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !icon.save(path, "PNG")) {
        result.error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    return true;
}

bool InstallIcon(const LauncherPlan& plan, const QString& iconFile, LauncherResult& result) {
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
        return Write(IconPath(plan, u"scalable"_s, u"svg"_s), content, result);
    const QImage image = QImage::fromData(content);
    if (image.isNull()) {
        result.error =
            QStringLiteral("%1 is not an icon (a PNG, SVG or XPM image is needed)").arg(iconFile);
        return false;
    }
    return WritePng(plan, image, result);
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

} // namespace

LauncherPlan PlanLauncher(const QString& canonicalFolder, const QString& dataHome,
                          const QString& configHome) {
    LauncherPlan plan = PlanLauncherNamed(Deployment::AppName(Deployment::Id(canonicalFolder)),
                                          dataHome, configHome);
    plan.folder = canonicalFolder;
    const QString settings = canonicalFolder + u"/dat.ini"_s;
    plan.name = ReadSettingFrom(settings, u"title"_s, SettingDefault(u"title"_s));
    plan.comment = ReadSettingFrom(settings, u"u"_s, QString());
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

QString EntryValue(const QByteArray& entry, const QString& key) {
    const QString prefix = key + u'=';
    for (const QString& line : QString::fromUtf8(entry).split(u'\n')) {
        if (!line.startsWith(prefix))
            continue;
        QString value;
        for (qsizetype i = prefix.size(); i < line.size(); ++i) {
            const QChar c = line[i];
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
    return text.toUtf8();
}

LauncherResult InstallLauncher(const LauncherPlan& plan, const QString& iconFile, bool autostart) {
    LauncherResult result;
    // Nothing of an earlier install with another icon stays behind.
    UninstallLauncher(plan);
    if (InstallIcon(plan, iconFile, result) &&
        Write(plan.entry, DesktopEntry(plan, false), result) &&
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
    QDirIterator icons(
        plan.iconsRoot,
        {plan.appName + u".png"_s, plan.appName + u".svg"_s, plan.appName + u".xpm"_s}, QDir::Files,
        QDirIterator::Subdirectories);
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
