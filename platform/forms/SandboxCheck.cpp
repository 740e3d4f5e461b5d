/*
 * Decides whether the browser engine's sandbox can start and, when it cannot, explains the refusal
 * in one error box. EngineSandboxStarts gathers the arguments and the switch variables, and
 * SandboxOff judges from them whether the check applies at all. Only when it does are user
 * namespaces probed; a refusal's error number and the kernel settings then give a cause, which
 * Message turns into text. The texts are looked up at that moment, so the translators must already
 * be installed for the user's language to appear.
 */
#include "platform/forms/SandboxCheck.h"

#include "platform/forms/Dialogs.h"
#include "platform/literals/StringLiterals.h"
#include "platform/start/ProgramFile.h"
#include "platform/start/StartupTimeline.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

namespace {

// Where the packages install the program's AppArmor profile.
constexpr auto ProfilePath = "/etc/apparmor.d/corvella";
// The profile the packages carry, which their postinst installs there where AppArmor reads it.
constexpr auto ShippedProfilePath = "/usr/share/corvella/apparmor/corvella";

} // namespace

namespace SandboxCheck {

using UserNamespaces::Cause;

// Joins a fixed first sentence with `why` and `remedy`, which each case sets as a pair; a new
// Cause without a case would leave both lines empty. Numbers and paths are filled in after
// translate returns, because a catalogue is searched by the literal source text with its %1 still
// in place.
QString Message(Cause cause, const UserNamespaces::KernelSettings& settings, int error,
                const QString& program, bool profile) {
    QString why;
    QString remedy;
    switch (cause) {
    case Cause::DebianSwitch:
        why = QCoreApplication::translate("SandboxCheck",
                                          "This system does not let users make user namespaces "
                                          "(kernel.unprivileged_userns_clone is 0).");
        remedy = QCoreApplication::translate(
            "SandboxCheck", "An administrator can allow them: sysctl -w "
                            "kernel.unprivileged_userns_clone=1, and the same setting in a file of "
                            "/etc/sysctl.d/ to keep it.");
        break;
    case Cause::NoneAllowed:
        why = QCoreApplication::translate(
            "SandboxCheck",
            "This system allows no user namespaces (user.max_user_namespaces is 0).");
        remedy = QCoreApplication::translate(
            "SandboxCheck",
            "An administrator can allow them: sysctl -w user.max_user_namespaces=10000, "
            "and the same setting in a file of /etc/sysctl.d/ to keep it.");
        break;
    case Cause::LimitReached: {
        // A limit that was not read counts as 0, which still gives a usable remedy below.
        const long limit = settings.maxUserNamespaces.value_or(0);
        why = QCoreApplication::translate(
                  "SandboxCheck",
                  "The system's limit of user namespaces is reached (user.max_user_namespaces "
                  "is %1).")
                  .arg(limit);
        // Twice the present limit, but at least 10000: a limit of 3000 suggests 10000, one of
        // 31000 suggests 62000.
        remedy = QCoreApplication::translate(
                     "SandboxCheck",
                     "An administrator can raise it: sysctl -w user.max_user_namespaces=%1, and "
                     "the same setting in a file of /etc/sysctl.d/ to keep it.")
                     .arg(std::max(2 * limit, 10000L));
        break;
    }
    case Cause::AppArmor:
        why = QCoreApplication::translate(
                  "SandboxCheck",
                  "AppArmor restricts user namespaces "
                  "(kernel.apparmor_restrict_unprivileged_userns is 1) and no profile allows them "
                  "to %1.")
                  .arg(program);
        // With the profile file in place it only has to be loaded; otherwise the administrator is
        // told where to find one to copy and adapt.
        remedy = profile ? QCoreApplication::translate(
                               "SandboxCheck", "An administrator can load the program's profile: "
                                               "apparmor_parser -r %1")
                               .arg(QString::fromLatin1(ProfilePath))
                         : QCoreApplication::translate(
                               "SandboxCheck",
                               "An administrator can add a profile that allows it user "
                               "namespaces to /etc/apparmor.d/ (the packages carry one, %1; "
                               "for another path, change the path it names) and load it with "
                               "apparmor_parser -r.")
                               .arg(QString::fromLatin1(ShippedProfilePath));
        break;
    // The one case that shows `error`: no kernel setting explains the refusal, so the system's own
    // words for the error number stand in.
    case Cause::System:
        why = QCoreApplication::translate("SandboxCheck",
                                          "The system refuses this program a user namespace (%1).")
                  .arg(QString::fromLocal8Bit(std::strerror(error)));
        remedy = QCoreApplication::translate(
            "SandboxCheck",
            "An administrator must allow users to make user namespaces (in a container: "
            "the container too).");
        break;
    }
    return QCoreApplication::translate(
               "SandboxCheck",
               "The browser engine cannot start its sandbox, so no page can be shown.") +
           u'\n' + why + u'\n' + remedy;
}

bool SandboxOff(const QByteArrayList& arguments, bool disableVariableSet,
                const std::optional<QByteArray>& flagsVariable) {
    // Only the variable's presence counts, so setting it to 0 also turns the check off.
    if (disableVariableSet)
        return true;
    // The engine reads its variable of switches instead of the command line where it is set.
    const QByteArrayList switches =
        flagsVariable ? flagsVariable->split(' ') : arguments.mid(arguments.isEmpty() ? 0 : 1);
    // Compares whole entries: "--no-sandbox" counts, while a longer switch that merely begins with
    // it does not. The first argument was left out above because it is the program's name.
    return switches.contains(QByteArrayLiteral("--no-sandbox"));
}

bool EngineSandboxStarts(int argc, char** argv, const QString& caption) {
    QByteArrayList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QByteArray(argv[i]);
    // The optional keeps a variable that is set but empty apart from one that is not set: the
    // first still replaces the command line in SandboxOff, the second lets the arguments be read.
    const std::optional<QByteArray> flags =
        qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS")
            ? std::optional<QByteArray>(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"))
            : std::nullopt;
    if (SandboxOff(arguments, qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"), flags))
        return true;
    // Probed only after SandboxOff has said no, so a run without the sandbox is never stopped by a
    // refusal that does not concern it. The value, when there is one, is the error number of the
    // refusal.
    const std::optional<int> refusal = UserNamespaces::Refusal();
    StartupTimeline::Mark("sandbox checked");
    if (!refusal)
        return true;
    // Read once and used twice, so that the cause and the limit quoted in the text come from the
    // same reading.
    const UserNamespaces::KernelSettings settings = UserNamespaces::ReadKernelSettings();
    MessageBox(nullptr,
               Message(UserNamespaces::CauseOf(*refusal, settings), settings, *refusal,
                       ProgramFile::Starter(), QFileInfo::exists(QString::fromLatin1(ProfilePath))),
               caption, QMessageBox::Critical);
    return false;
}

} // namespace SandboxCheck
