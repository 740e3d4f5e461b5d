// The log category of the settings: what of the settings and policies is left out, and why.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSettings)
