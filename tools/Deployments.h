// The user's deployments on this machine, as their traces tell them: the launchers and
// autostart entries corvella-ini installed (their working folder is the deployment's), the
// browser storage each program keeps (with the record of its folder), and the lock a running
// program holds. A storage whose folder is gone can be forgotten.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct DeploymentPlaces {
    QString dataHome, configHome, cacheHome;
    QString runtime; // the user's runtime folder, where running programs hold their locks
    // The sites packaged for every user (SitePackage.h), and where their entries go.
    QString packagedSites, systemApplications, systemAutostart;
};

struct DeploymentTrace {
    QString appName; // "corvella-<id>"
    QString folder;  // the deployment's folder; empty when nothing recorded it
    bool folderGone = false;
    QString title, address; // from its dat.ini, where there is one
    enum class Program { Own, Linked, Gone, None } program = Program::None;
    QString programPath;         // the program a site links to (for Linked and Gone)
    QString launcher, autostart; // the entries installed, when there are
    QString data, cache;         // its storage folders, when there are
    bool running = false;
    bool packaged = false;  // a site a package installed for every user
    QString programVersion; // of the program it runs, when its folder tells
    QString engineVersion;  // of the engine that program loads, when it can be told
    QStringList schemes;    // whose links the user let its site handle (mailto, web+...)
};

// Every deployment of the user and every packaged site, by name.
QList<DeploymentTrace> ListDeployments(const DeploymentPlaces& places);

// Whether `name` is a deployment's name ("corvella-<name>-<8 hex digits>"), nothing else.
bool IsDeploymentName(const QString& name);

// Removes what is left of a deployment whose folder is gone: its storage, launcher, autostart
// entry and icons, and its place as the desktop's program for links. Returns what was removed;
// `error` when it was not done (a folder that is still there, a program that runs).
QStringList ForgetDeployment(const DeploymentPlaces& places, const QString& appName,
                             QString* error);
