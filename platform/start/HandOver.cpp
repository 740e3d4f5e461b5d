/*
 * Claims the deployment's single instance and turns the outcome into an exit code, or into nothing
 * when this start is to run on.
 */
#include "platform/start/HandOver.h"

#include "platform/start/DeploymentName.h"
#include "platform/start/SingleInstance.h"
#include "platform/start/StartLog.h"
#include "platform/start/StartupTimeline.h"

HandOver::HandOver() = default;
// Defined here, where SingleInstance is complete, because unique_ptr needs the full type to delete
// it.
HandOver::~HandOver() = default;

std::optional<int> HandOver::ToRunningProgram(const QString& folder, const QUrl& address) {
    if (folder.isEmpty()) {
        // No folder means no name to claim, so `instance_` stays null and LaterStartsSocket
        // returns an empty string.
        qCWarning(lcStart) << "the program's folder cannot be told: later starts run as well";
        return std::nullopt;
    }
    // Qt would take the launcher's id out of the environment as its application starts.
    const QByteArray startupId = qgetenv("DESKTOP_STARTUP_ID");
    instance_ = std::make_unique<SingleInstance>(Deployment::AppName(Deployment::Id(folder)));
    switch (instance_->Claim(startupId, address)) {
    case SingleInstance::Outcome::HandedOver:
        return 0;
    case SingleInstance::Outcome::Refused:
        qCWarning(lcStart).noquote() << instance_->Refusal();
        return RefusedCode;
    case SingleInstance::Outcome::NoAnswer:
        qCWarning(lcStart) << "this deployment is already running but does not answer; not "
                              "starting it twice";
        // Differs from RefusedCode (2), so a caller can tell silence from a refused address.
        return 1;
    case SingleInstance::Outcome::First:
        break;
    }
    StartupTimeline::Mark("running alone");
    return std::nullopt;
}

QString HandOver::LaterStartsSocket() const {
    return instance_ ? instance_->SocketPath() : QString();
}
