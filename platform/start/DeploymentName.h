// The name of a deployment: one folder that holds the program and its dat.ini, told apart
// from the others on the machine by that folder's canonical path (symlinks resolved). A start
// needs it before anything else, to find the running program of its deployment; the rest of
// what a deployment is (its storage folders) is in settings/DeploymentStorage.h.
#pragma once

#include <QString>

namespace Deployment {

// "<name>-<hash>": <name> is the folder's own name in lower-case ASCII letters, digits and
// dashes (at most 24 characters; "site" when none is left), <hash> the first 8 hexadecimal
// digits of the SHA-256 of the canonical path's bytes. Stable across runs; two folders differ.
QString Id(const QString& canonicalFolder);

// "corvella-<id>": the deployment's name as an application: the class of its windows, the
// name of its desktop entries, of its running instance and of its folders.
QString AppName(const QString& id);

} // namespace Deployment
