// The user's language for the program's own texts (compiled in; English, the source, when
// there is no catalogue for it) and for Qt's dialogs and the browser's menus (Qt's own
// catalogues, where the system has them). The texts fixed by the program's design are never
// translated.
#pragma once

class QCoreApplication;

namespace Translations {
// Installs the catalogues of the system's language on `app`.
void Install(QCoreApplication* app);
} // namespace Translations
