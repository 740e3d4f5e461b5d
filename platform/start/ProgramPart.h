// The program is two files in its folder: the small executable a start runs, which asks the
// running program of its deployment first (HandOver) and needs only Qt Core and Network for
// that, and the program proper, a library beside it, which the executable loads only when
// this start is the one that runs. A later start thus loads nothing of the windows, the
// browser engine or their libraries.
#pragma once

#include <QByteArray>
#include <QString>

namespace ProgramPart {

// The program proper's file name, beside the executable.
inline constexpr char FileName[] = "corvella-program.so";
// The function the program proper exports, and its type: it runs the program with the
// start's arguments (without "--open ADDRESS": OpenRequest), `laterStartsSocket`
// (HandOver::LaterStartsSocket, in the local encoding; empty: none) and `address` (the
// encoded address of --open; empty: none), and returns its exit code.
inline constexpr char EntryName[] = "corvella_program_main";
using Entry = int(int argc, char** argv, const char* laterStartsSocket, const char* address);

// Each platform's file: loads the program proper from `folder` (an absolute path; the
// executable's) and runs it. When it cannot be loaded, says why and returns 1.
int Run(const QString& folder, int argc, char** argv, const QString& laterStartsSocket,
        const QByteArray& address);

} // namespace ProgramPart
