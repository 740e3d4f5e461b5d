// Corvella's executable: a start asks the running program of its deployment to take over,
// and only when none runs loads the program proper (ProgramPart) and runs it.

#include "platform/start/DeploymentFolder.h"
#include "platform/start/HandOver.h"
#include "platform/start/Logging.h"
#include "platform/start/OpenRequest.h"
#include "platform/start/ProgramFile.h"
#include "platform/start/ProgramPart.h"
#include "platform/start/StartLog.h"

int main(int argc, char** argv) {
    // The program's reports, from the first on (the hand-over's come before the application).
    Logging::Install();
    // The one way in from outside, judged before anything else: "--open ADDRESS" (a
    // launcher's action), taken out of the command line the engine and the application get.
    OpenRequest open = OpenRequest::FromArguments(argc, argv);
    if (!open.refusal.isEmpty()) {
        qCWarning(lcStart).noquote() << open.refusal;
        return HandOver::RefusedCode;
    }
    // The deployment is the folder this start came from (a site folder, or the program's own);
    // the program proper is loaded from the program's folder alone.
    const DeploymentFolder::Answer deployment = DeploymentFolder::OfThisStart();
    if (!deployment.problem.isEmpty()) {
        qCCritical(lcStart).noquote() << deployment.problem;
        return 1;
    }
    // Started again while it runs: the running program brings its window back instead (and
    // shows the address, when its deployment opens it). Asked first, so that a second start
    // loads nothing more and connects to nothing.
    HandOver handOver;
    if (const auto handedOver = handOver.ToRunningProgram(deployment.folder, open.address))
        return *handedOver;
    // The deployment's lock is held until the program proper returns.
    return ProgramPart::Run(ProgramFile::Folder(), static_cast<int>(open.rest.size()) - 1,
                            open.rest.data(), handOver.LaterStartsSocket(),
                            open.address.toEncoded());
}
