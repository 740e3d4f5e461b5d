/*
 * Defines the logging category the browser code's messages go through.
 */
#include "platform/browser/logic/BrowserLog.h"

Q_LOGGING_CATEGORY(lcBrowser, "corvella.browser")
