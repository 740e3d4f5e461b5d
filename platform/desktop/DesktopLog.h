// The logging category of platform/desktop/: corvella.desktop (see platform/start/Logging.h).
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcDesktop)
