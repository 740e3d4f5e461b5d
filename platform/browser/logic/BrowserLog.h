// The logging category of platform/browser/: corvella.browser (see platform/start/Logging.h).
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcBrowser)
