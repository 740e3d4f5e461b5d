// Spell checking in the pages' text fields, in the user's languages where a dictionary for
// them came with the program (Debian's hunspell dictionaries in the engine's format, in
// "qtwebengine_dictionaries" beside the program, or beside the installed program for a
// deployment folder without them). A language without one gets none, and no message.
#pragma once

#include <QStringList>

class QWebEngineProfile;

namespace Spelling {

// The dictionaries to use for the user's languages (most wanted first, as "zh-Hans-CN" or
// "en-US") out of those there are (named as "en-US"): for each language the one of its
// language and region, else the first of its language.
QStringList Choose(const QStringList& uiLanguages, const QStringList& available);

// The engine's variable that names the folder of dictionaries.
inline constexpr char FolderVariable[] = "QTWEBENGINE_DICTIONARIES_PATH";

// The installed program's folder of dictionaries, where the engine is told no folder and the
// deployment's (`programFolder`) has none of its own but that one has; empty otherwise. The
// engine must be told it before it starts (EngineEnvironment).
QString InstalledFolderInstead(const QString& programFolder);

// Turns spell checking on for `profile` in the user's languages, where a dictionary fits.
void Enable(QWebEngineProfile* profile);

} // namespace Spelling
