// Corvella's executable: a start asks the running program of its deployment to take over,
// and only when none runs loads the program proper (ProgramPart) and runs it.

#include "platform/start/HandOver.h"
#include "platform/start/Logging.h"
#include "platform/start/ProgramFile.h"
#include "platform/start/ProgramPart.h"

int main(int argc, char** argv) {
    // The program's reports, from the first on (the hand-over's come before the application).
    Logging::Install();
    // Started again while it runs: the running program brings its window back instead. Asked
    // first, so that a second start loads nothing more and connects to nothing.
    const QString folder = ProgramFile::Folder();
    HandOver handOver;
    if (const auto handedOver = handOver.ToRunningProgram(folder))
        return *handedOver;
    // The deployment's lock is held until the program proper returns.
    return ProgramPart::Run(folder, argc, argv, handOver.LaterStartsSocket());
}
