/*
 * Matches the desktop's interface languages against the .bdic files of one folder and gives an
 * engine profile the names that fit. Enable lists the folder and passes the names through Choose,
 * which reads neither disk nor environment. InstalledFolderInstead has to be asked earlier: its
 * answer reaches Enable only through the environment variable that EngineEnvironment sets.
 */
#include "platform/browser/engine/Spelling.h"

#include "platform/browser/logic/BrowserLog.h"
#include "platform/literals/StringLiterals.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QWebEngineProfile>

namespace {

const QString FolderName = u"qtwebengine_dictionaries"_s;

// The names of the dictionaries in `folder`.
QStringList DictionariesIn(const QString& folder) {
    QStringList names;
    // The five characters dropped are ".bdic", so "en-US.bdic" gives "en-US", the form Choose
    // compares. A folder that does not exist gives an empty list.
    for (const QString& file : QDir(folder).entryList({u"*.bdic"_s}, QDir::Files))
        names << file.chopped(5);
    return names;
}

} // namespace

QStringList Spelling::Choose(const QStringList& uiLanguages, const QStringList& available) {
    QStringList chosen;
    for (const QString& language : uiLanguages) {
        const QStringList parts = language.split(u'-');
        // "zh-Hans-CN": language and region.
        const QString tag = parts.size() > 2 ? parts.first() + u'-' + parts.last() : language;
        QString found;
        for (const QString& name : available)
            if (name.compare(tag, Qt::CaseInsensitive) == 0)
                found = name;
        // Without an exact match the first name of the same language serves: "de-AT" takes "de-CH"
        // when "de-CH" and "de-DE" are there.
        if (found.isEmpty())
            for (const QString& name : available)
                if (name.section(u'-', 0, 0).compare(parts.first(), Qt::CaseInsensitive) == 0) {
                    found = name;
                    break;
                }
        // Two wishes can end at one dictionary: "en-US" and "en" with only "en-US" there give it
        // once.
        if (!found.isEmpty() && !chosen.contains(found))
            chosen << found;
    }
    return chosen;
}

QString Spelling::InstalledFolderInstead([[maybe_unused]] const QString& programFolder) {
#ifdef CORVELLA_INSTALLED_FOLDER
    // A variable that is set but empty counts as unset here and in Enable, so both agree on
    // whether a folder was named.
    if (!qEnvironmentVariableIsEmpty(FolderVariable) ||
        !DictionariesIn(programFolder + u'/' + FolderName).isEmpty())
        return QString();
    const QString installed = QStringLiteral(CORVELLA_INSTALLED_FOLDER) + u'/' + FolderName;
    if (!DictionariesIn(installed).isEmpty())
        return installed;
#endif
    return QString();
}

void Spelling::Enable(QWebEngineProfile* profile) {
    // Where the engine looks: where it was told (EngineEnvironment), else beside the program.
    QString folder = qEnvironmentVariable(FolderVariable);
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath() + u'/' + FolderName;
    const QStringList languages = Choose(QLocale::system().uiLanguages(), DictionariesIn(folder));
    // With nothing that fits, the profile keeps the settings it had.
    if (languages.isEmpty())
        return;
    profile->setSpellCheckLanguages(languages);
    profile->setSpellCheckEnabled(true);
    qCDebug(lcBrowser).noquote() << u"spelling: %1"_s.arg(languages.join(u", "_s));
}
