/*
 * Defines the category lcSettings, which logging rules address as "corvella.settings".
 */
#include "settings/SettingsLog.h"

Q_LOGGING_CATEGORY(lcSettings, "corvella.settings")
