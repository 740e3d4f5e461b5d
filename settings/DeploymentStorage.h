// A deployment's storage folders: where the browser keeps its data and cache, the deployment's
// data folder with the record of its folder, the colours the last run heard and the links its
// site handles, and the move
// of the storage every deployment once shared. A deployment is one folder that holds the
// program and its dat.ini, wrapping one site; what keeps deployments on one machine apart
// derives from that folder's canonical path (symlinks resolved): these folders, and the
// running-instance name and the window class from its name (DeploymentName.h).
#pragma once

#include "platform/start/DeploymentName.h"
#include "platform/start/LinkHandler.h"

#include <QList>
#include <QString>

namespace Deployment {

// The organisation every deployment's folders are grouped under ("corvella").
QString Organization();
// The name of the browser profile inside a deployment's folders.
QString ProfileName();

// Where a browser keeps its storage: persistent data (cookies, local storage) and cache.
struct Storage {
    QString data;
    QString cache;
    bool operator==(const Storage&) const = default;
};

// A deployment's own, where the engine keeps a profile named ProfileName() of an application
// named `appName` of the organisation Organization():
// <home>/corvella/<appName>/QtWebEngine/browser for the data and cache homes.
Storage StorageOf(const QString& appName, const QString& dataHome, const QString& cacheHome);
// The folder of a deployment's own data (<dataHome>/corvella/<appName>), which holds its
// storage and the record of its folder.
QString DataFolderOf(const QString& appName, const QString& dataHome);
// The deployment's folder, kept in its data folder ("folder", UTF-8), so that the user's
// tools can tell which folder a storage belongs to, and that it is left by a folder that is
// gone. Recording writes only when the record differs; false when it cannot be written.
bool RecordFolder(const QString& appName, const QString& dataHome, const QString& folder);
// The recorded folder; empty for storage kept before folders were recorded.
QString RecordedFolder(const QString& appName, const QString& dataHome);
// The desktop's colour preference ("dark", "light" or empty) as the last run heard it, kept in
// the data folder ("desktop-colors"): the engine takes it only as it starts. Remembering
// writes only when it differs; false when it cannot be written.
QString RememberedColors(const QString& appName, const QString& dataHome);
bool RememberColors(const QString& appName, const QString& dataHome, const QString& colors);

// The links the user let the deployment's site handle (LinkHandler), kept in the data folder
// ("link-handlers", a line each: the scheme, a space, the site's template), in the order they
// were let; a line that is not of a scheme and template a site may ask for is left out.
QList<LinkHandler> HandledLinks(const QString& appName, const QString& dataHome);
// Keeps `handler` among them, in place of one of its scheme; false when it cannot be written.
bool RecordHandledLink(const QString& appName, const QString& dataHome, const LinkHandler& handler);

// The one storage every deployment shared before each had its own.
Storage SharedStorage(const QString& dataHome, const QString& cacheHome);
// The XDG data, cache and config homes of this user ($XDG_DATA_HOME, $XDG_CACHE_HOME,
// $XDG_CONFIG_HOME or their defaults under $HOME).
QString DataHome();
QString CacheHome();
QString ConfigHome();

enum class Adoption {
    NotNeeded, // the deployment has storage of its own, or there is no shared storage
    Adopted,   // the shared storage became the deployment's own
    Failed,    // it could not be moved; it stays where it was, the deployment starts empty
};

// Moves the shared storage to `own` when `own` has no data yet and the shared data exists:
// a rename, never a copy, so that two deployments starting together cannot both take it. The
// cache goes along where it can; a cache left behind is only a cache. `error` says why a
// move failed.
Adoption AdoptSharedStorage(const Storage& shared, const Storage& own, QString* error = nullptr);

} // namespace Deployment
