// The logging category of platform/forms/: corvella.forms (see platform/start/Logging.h).
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcForms)
