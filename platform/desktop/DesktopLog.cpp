/*
 * Defines the category once; users of the header share it.
 */
#include "platform/desktop/DesktopLog.h"

Q_LOGGING_CATEGORY(lcDesktop, "corvella.desktop")
