// corvella-ini's commands, each with its own options: what a command was given, and the
// commands themselves, in the files of their kind (SettingsCommands.cpp, KeysCommand.cpp,
// DeploymentCommands.cpp, PackageCommand.cpp, TrustCommand.cpp, PasswordsCommand.cpp,
// InjectCommand.cpp). CommandTable.cpp holds the table that names them.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

struct Invocation {
    QStringList operands;            // in order, options taken out
    QHash<QString, QString> options; // "--force" -> "", "--icon" -> its value
    unsigned codePage = 0;           // --codepage, or the one the program picks here

    bool Has(const QString& option) const { return options.contains(option); }
    QString Value(const QString& option) const { return options.value(option); }
};

namespace Commands {
// dat.ini: new, set, remove, check.
int New(const Invocation& call);
int Set(const Invocation& call);
int Remove(const Invocation& call);
int Check(const Invocation& call);
// The settings' table of keys: keys.
int Keys(const Invocation& call);
// Deployments: site, install, uninstall, list, forget.
int Site(const Invocation& call);
int Install(const Invocation& call);
int Uninstall(const Invocation& call);
int List(const Invocation& call);
int Forget(const Invocation& call);
int Package(const Invocation& call);
// Certificates: trust.
int Trust(const Invocation& call);
// The keyring's sign-ins: passwords.
int Passwords(const Invocation& call);
// The deployment's own styles and scripts: inject.
int Inject(const Invocation& call);
} // namespace Commands
