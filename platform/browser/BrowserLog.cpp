/*
 * Defines once the logging category that the header only declares.
 */
#include "platform/browser/BrowserLog.h"

Q_LOGGING_CATEGORY(lcBrowser, "corvella.browser")
