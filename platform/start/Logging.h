// The program's reports: one line each on standard error, "corvella: <text>", from the
// program's own logging categories (corvella.desktop, corvella.forms, corvella.browser: one
// a library, declared beside its code). They can be silenced like any of Qt's, with
// QT_LOGGING_RULES ("corvella.browser.info=false"). Failures are warnings (or criticals),
// "corvella: warning: <text>" ("critical: "), what the program did of its own accord (a
// storage moved, a page loaded again) is information, the text alone. Qt's own messages keep
// Qt's handling.
#pragma once

namespace Logging {
// Routes the program's categories to standard error, in the form above. Call once, early.
void Install();
} // namespace Logging
