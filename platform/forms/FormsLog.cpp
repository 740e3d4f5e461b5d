/*
 * Defines the category object behind the header's declaration, shared by the files that log to it.
 */
#include "platform/forms/FormsLog.h"

Q_LOGGING_CATEGORY(lcForms, "corvella.forms")
