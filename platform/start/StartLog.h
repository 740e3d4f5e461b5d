// The logging category of platform/start/: corvella.start (see Logging.h).
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcStart)
