/*
 * Decides whether this start runs or ends, then lets the running one answer later starts.
 * ToRunningProgram must come first, as it creates the instance_ that AnswerLaterStarts uses; a
 * returned number is an exit code, and nullopt means carry on.
 */
#include "platform/forms/HandOver.h"

#include "platform/desktop/ProgramFile.h"
#include "platform/desktop/SingleInstance.h"
#include "platform/desktop/StartupTimeline.h"
#include "platform/forms/Application.h"
#include "platform/forms/FormsLog.h"
#include "settings/Deployment.h"

// Defined here, where SingleInstance is a complete type, because the unique_ptr member has to be
// able to delete it.
HandOver::HandOver() = default;
HandOver::~HandOver() = default;

std::optional<int> HandOver::ToRunningProgram() {
    const QString folder = ProgramFile::Folder();
    if (folder.isEmpty()) {
        qCWarning(lcForms) << "the program's folder cannot be told: later starts run as well";
        return std::nullopt;
    }
    // Qt would take the launcher's id out of the environment as its application starts.
    const QByteArray startupId = qgetenv("DESKTOP_STARTUP_ID");
    instance_ = std::make_unique<SingleInstance>(Deployment::AppName(Deployment::Id(folder)));
    switch (instance_->Claim(startupId)) {
    case SingleInstance::Outcome::HandedOver:
        return 0;
    case SingleInstance::Outcome::NoAnswer:
        qCWarning(lcForms) << "this deployment is already running but does not answer; not "
                              "starting it twice";
        return 1;
    case SingleInstance::Outcome::First:
        break;
    }
    StartupTimeline::Mark("running alone");
    return std::nullopt;
}

void HandOver::AnswerLaterStarts(TApplication& application) {
    // There is no instance when the program's folder could not be told.
    if (!instance_)
        return;
    // Connected before answering begins, so that no request is signalled unheard. With the
    // application as context, Qt drops the connection when it is destroyed, and the captured
    // reference is not used after that.
    QObject::connect(
        instance_.get(), &SingleInstance::Activated, &application,
        [&application](const QByteArray& startupId) { application.BringBack(startupId); });
    instance_->AnswerLaterStarts();
}
