// The desktop's word that the network is reachable again (where Qt has a backend for it, such
// as NetworkManager's), for the retries of every page of the run. Listened to only from the
// first load that failed for the network on (Watch): nothing of it is loaded at start-up,
// which most runs never need; without a backend, the retries keep their own schedule alone.
#pragma once

#include <QObject>

class NetworkReturn : public QObject {
    Q_OBJECT
  public:
    explicit NetworkReturn(QObject* parent) : QObject(parent) {}

    // Starts listening, once.
    void Watch();

  signals:
    // The network is reachable again.
    void Back();

  private:
    bool watching_ = false;
};
