// Corvella's executable: a start asks the running program of its deployment to take over,
// and only when none runs loads the program proper (ProgramPart) and runs it.

#include "platform/start/DeploymentFolder.h"
#include "platform/start/HandOver.h"
#include "platform/start/Logging.h"
#include "platform/start/ProgramFile.h"
#include "platform/start/ProgramPart.h"
#include "platform/start/StartLog.h"

int main(int argc, char** argv) {
    // The program's reports, from the first on (the hand-over's come before the application).
    Logging::Install();
    // The deployment is the folder this start came from (a site folder, or the program's own);
    // the program proper is loaded from the program's folder alone.
    const DeploymentFolder::Answer deployment = DeploymentFolder::OfThisStart();
    if (!deployment.problem.isEmpty()) {
        qCCritical(lcStart).noquote() << deployment.problem;
        return 1;
    }
    // Started again while it runs: the running program brings its window back instead. Asked
    // first, so that a second start loads nothing more and connects to nothing.
    HandOver handOver;
    if (const auto handedOver = handOver.ToRunningProgram(deployment.folder))
        return *handedOver;
    // The deployment's lock is held until the program proper returns.
    return ProgramPart::Run(ProgramFile::Folder(), argc, argv, handOver.LaterStartsSocket());
}
