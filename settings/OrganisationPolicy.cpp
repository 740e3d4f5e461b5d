/*
 * Reads the organisation's policy files into two maps, enforced and recommended values, for one
 * deployment. Read checks the root and the folders above it before it opens anything, then reads
 * each level by itself. Within a level, the values for every deployment and those of matching
 * sections are gathered apart over all files and merged at the end. What does not count adds a
 * line to the problems, and reading goes on where it can. The lookups afterwards use only the
 * maps, not the disk.
 */
#include "settings/OrganisationPolicy.h"

#include "platform/literals/StringLiterals.h"
#include "platform/start/DeploymentFolder.h"
#include "settings/SettingKeys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Why the file or folder at `path` does not count; empty when only `owner` may change it.
QString NotTheOwners(const QString& path, unsigned owner) {
    // The first failed test gives the reason. With the right owner, mode 0644 passes, while 0664
    // fails for the group's write bit.
    const QFileInfo info(path);
    if (info.ownerId() != owner)
        return QStringLiteral("%1 belongs to user %2, not to %3")
            .arg(path)
            .arg(info.ownerId())
            .arg(owner);
    if (info.permissions() & (QFile::WriteGroup | QFile::WriteOther))
        return QStringLiteral("others than its owner may write to %1").arg(path);
    return {};
}

using Values = QMap<QString, OrganisationPolicy::Value>;

// The values of one file: into `general` those for every deployment, into `own` those of its
// sections that name the deployment.
void ReadFile(const QString& path, const QStringList& names, Values& general, Values& own,
              QStringList* problems) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *problems << QStringLiteral("%1: cannot be read: %2").arg(path, file.errorString());
        return;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    // Lines count for every deployment only until the file's first section header; nothing sets
    // `forAll` again. Both flags start anew with each file.
    bool forAll = true, forThis = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u';'))
            continue;
        const QString where = QStringLiteral("%1:%2").arg(path).arg(i + 1);
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            // Lowercased because Read lowercases the names too: "[Shop]" matches a folder named
            // "shop".
            const QString section = line.mid(1, line.size() - 2).trimmed().toLower();
            forAll = false;
            forThis = names.contains(section);
            continue;
        }
        const auto equals = line.indexOf(u'=');
        // This covers both a line without "=" (-1) and one with nothing before it (0).
        if (equals <= 0) {
            *problems << QStringLiteral("%1: not a key=value line; left out").arg(where);
            continue;
        }
        const QString key = line.left(equals).trimmed().toLower();
        // Only the first "=" divides the line, so a value may contain more of them.
        const QString value = line.mid(equals + 1).trimmed();
        const SettingKey* entry = FindSettingKey(key);
        if (!entry) {
            *problems << QStringLiteral("%1: %2 is no key; left out").arg(where, key);
            continue;
        }
        if (entry->scope == SettingScope::Window) {
            *problems << QStringLiteral("%1: %2 is the deployment's own to set; left out")
                             .arg(where, key);
            continue;
        }
        const SettingValue parsed = entry->Parse(value);
        if (!parsed.problem.isEmpty()) {
            *problems << QStringLiteral("%1: %2: %3; %4")
                             .arg(where, key, parsed.problem,
                                  parsed.Taken() ? u"those are left out"_s : u"left out"_s);
            // A value taken in part goes on to be stored, after its problem has been noted.
            if (!parsed.Taken())
                continue;
        }
        // Tested only now, so a mistake in a section for another deployment is reported as well.
        // insert() replaces an earlier value, which makes the later line win.
        if (forAll || forThis)
            (forAll ? general : own).insert(key, {value, path, parsed.value});
    }
}

// The files of one level that count, in name order: the values for every deployment, and over
// them those of the sections that name it.
void ReadLevel(const QString& folder, unsigned owner, const QStringList& names, Values& into,
               QStringList* problems) {
    if (!QFileInfo(folder).isDir())
        return;
    // A folder that fails drops its whole level, whereas below a file that fails drops only
    // itself.
    if (const QString why = NotTheOwners(folder, owner); !why.isEmpty()) {
        *problems << why + u"; its policies are left out"_s;
        return;
    }
    // Shared by all files of the level, so a section wins even over a later file: if 10.ini sets a
    // key to 1 in a matching section and 20.ini sets it to 2 for every deployment, 1 holds.
    Values general, own;
    // Names sort as text, not as numbers: 10.ini is read before 9.ini, so 9.ini wins between them.
    const QStringList files = QDir(folder).entryList({u"*.ini"_s}, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        const QString path = folder + u'/' + name;
        if (const QString why = NotTheOwners(path, owner); !why.isEmpty()) {
            *problems << why + u"; left out"_s;
            continue;
        }
        ReadFile(path, names, general, own, problems);
    }
    into = general;
    for (auto it = own.cbegin(); it != own.cend(); ++it)
        into.insert(it.key(), it.value());
}

} // namespace

QString OrganisationPolicy::Root() {
    return QStringLiteral("/etc/corvella");
}

OrganisationPolicy OrganisationPolicy::Read(const QString& root, const QString& host,
                                            const QString& folderName, unsigned owner,
                                            QStringList* problems) {
    OrganisationPolicy policy;
    QStringList ignored;
    // The helpers write to `problems` without testing it, so a null one is replaced by a list that
    // is thrown away.
    if (!problems)
        problems = &ignored;
    // Having no policy folder is the ordinary case on a machine without policies, and no problem
    // is noted.
    if (!QFileInfo(root).isDir())
        return policy;
    // Symlinks are resolved first, so the checks on owner and parent folders concern the real
    // folder, and the levels are read from that same path.
    const QString canonical = QFileInfo(root).canonicalFilePath();
    if (QString why = NotTheOwners(canonical, owner); !why.isEmpty()) {
        *problems << why + u"; no policy is read"_s;
        return policy;
    }
    if (const auto above = DeploymentFolder::ChangeableAbove(canonical, true);
        !above.folder.isEmpty()) {
        *problems << QStringLiteral("%1: %2; no policy is read").arg(above.folder, above.why);
        return policy;
    }
    QStringList names;
    // An empty name is dropped, or a deployment without a host would match a section written "[]".
    for (const QString& name : {host.toLower(), folderName.toLower()})
        if (!name.isEmpty())
            names << name;
    ReadLevel(canonical + u"/recommended"_s, owner, names, policy.recommended_, problems);
    ReadLevel(canonical + u"/managed"_s, owner, names, policy.managed_, problems);
    return policy;
}

std::optional<OrganisationPolicy::Value> OrganisationPolicy::Managed(const QString& key) const {
    const auto it = managed_.constFind(key);
    return it == managed_.cend() ? std::nullopt : std::optional(*it);
}

std::optional<OrganisationPolicy::Value> OrganisationPolicy::Recommended(const QString& key) const {
    const auto it = recommended_.constFind(key);
    return it == recommended_.cend() ? std::nullopt : std::optional(*it);
}

QStringList OrganisationPolicy::ManagedKeys() const {
    QStringList keys;
    // Goes through the table rather than the map, whose own order is alphabetical.
    for (const SettingKey& key : SettingKeyTable())
        if (managed_.contains(key.name))
            keys << key.name;
    return keys;
}
