/*
 * Turns Qt's reachability changes to Online into Back, from the first Watch on.
 */
#include "platform/browser/services/NetworkReturn.h"

#include <QNetworkInformation>

void NetworkReturn::Watch() {
    if (watching_)
        return;
    // Set before the load is tried, so a missing backend is not looked for again.
    watching_ = true;
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return;
    connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, this,
            [this](QNetworkInformation::Reachability reachability) {
                if (reachability == QNetworkInformation::Reachability::Online)
                    emit Back();
            });
}
