// The program's string literals: u"..."_s is a QString made at compile time, with Qt's literal
// operators. A file that writes them includes this header.
#pragma once

#include <QString>

using namespace Qt::StringLiterals;
