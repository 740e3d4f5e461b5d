/*
 * Defines the category that the start code's messages go through.
 */
#include "platform/start/StartLog.h"

Q_LOGGING_CATEGORY(lcStart, "corvella.start")
