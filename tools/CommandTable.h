// corvella-ini's commands in one table: what each is called, the operands and options it takes,
// its lines in the help and the function that runs it. The help's synopsis, and its lines on
// each command and option, are made from this table (ToolHelp.h), and any option a command's
// row does not name is a usage error (corvella-ini.cpp).
#pragma once

#include "tools/Commands.h"

#include <QList>

struct Option {
    const char* name;
    const char* value; // what its value is called ("N"); nullptr: it takes none
    const char* help;  // its lines under Options; nullptr: its command's own text tells
};

struct Command {
    const char* name;
    const char* usage;               // what follows the name
    int leastOperands, mostOperands; // mostOperands -1: no limit
    QList<Option> options;
    const char* help; // its lines under Commands
    int (*run)(const Invocation&);
};

const QList<Command>& CommandTable();
