#include "platform/forms/HandOver.h"

#include "platform/desktop/SingleInstance.h"
#include "platform/desktop/StartupTimeline.h"
#include "platform/forms/Application.h"
#include "platform/forms/FormsLog.h"

#include <QCoreApplication>

std::optional<int> HandOverToRunningProgram(TApplication& application) {
    auto* instance = new SingleInstance(QCoreApplication::applicationName(), &application);
    switch (instance->Claim(application.StartupId())) {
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
    QObject::connect(
        instance, &SingleInstance::Activated, &application,
        [&application](const QByteArray& startupId) { application.BringBack(startupId); });
    return std::nullopt;
}
