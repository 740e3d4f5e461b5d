// corvella-ini passwords: the sign-ins a deployment keeps in the desktop's keyring, for its
// user to see and forget. How they are kept is PasswordKeyring's to know.

#include "platform/keyring/PasswordKeyring.h"
#include "platform/literals/StringLiterals.h"
#include "platform/start/DeploymentName.h"
#include "tools/Commands.h"
#include "tools/ToolOutput.h"

#include <QFileInfo>

int Commands::Passwords(const Invocation& call) {
    const bool list = call.Has(u"--list"_s);
    // Equal means both options or neither: true with true and false with false are refused, and
    // from here on "not list" means forget.
    if (list == call.Has(u"--forget"_s))
        return Fail(Usage, u"passwords takes --list or --forget HOST"_s);
    const QFileInfo folder(call.operands.first());
    const QString canonical = folder.canonicalFilePath();
    if (canonical.isEmpty() || !folder.isDir())
        return Fail(FileError, QStringLiteral("%1 is not a folder").arg(call.operands.first()));
    // The name is taken from the canonical path, so a link to the folder leads to the same
    // sign-ins.
    const QString deployment = Deployment::AppName(Deployment::Id(canonical));
    QString error;
    if (list) {
        const auto entries = PasswordKeyring::List(deployment, &error);
        // No value is a failure to reach the keyring; a list without entries is none, and prints
        // nothing and returns Ok.
        if (!entries)
            return Fail(Problems,
                        QStringLiteral("the desktop's keyring cannot be reached: %1").arg(error));
        for (const PasswordKeyring::SignIn& entry : *entries)
            Out() << entry.origin << "  "
                  << (entry.never ? u"never for this site"_s
                                  : (entry.user.isEmpty() ? u"(no user name)"_s : entry.user))
                  << '\n';
        Out().flush();
        return Ok;
    }
    const QString host = call.Value(u"--forget"_s);
    // Only a negative count is a failure. Zero is reported as "0 sign-in(s)" and returns Ok.
    const int forgotten = PasswordKeyring::Forget(deployment, host, &error);
    if (forgotten < 0)
        return Fail(Problems,
                    QStringLiteral("the desktop's keyring cannot be reached: %1").arg(error));
    // The host is filled in last, so a "%1" within it stays as typed.
    Out() << QStringLiteral("%1 sign-in(s) of %2 forgotten\n").arg(forgotten).arg(host);
    Out().flush();
    return Ok;
}
