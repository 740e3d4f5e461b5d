// corvella-ini's help and the synopses its refusals show, made from the table of commands
// (CommandTable.h) and the settings' table of keys.
#pragma once

#include "tools/CommandTable.h"

#include <QString>

// "corvella-ini NAME USAGE", the command's name padded to `width`.
QString Synopsis(const Command& command, qsizetype width = 0);
// "usage: corvella-ini NAME USAGE (see --help)".
QString UsageOf(const Command& command);
// The whole help: each command's synopsis, what it does and the options it takes, and every
// key; `installed` is the program folder a site links to by default (empty: none).
QString Help(const QString& installed);
