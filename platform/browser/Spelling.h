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

// Turns spell checking on for `profile` in the user's languages, where a dictionary fits.
void Enable(QWebEngineProfile* profile);

} // namespace Spelling
