// The running program's side of the hand-over (SingleInstance): it listens on the socket its
// start claimed, and each later start's request brings its window back (Activated).
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

class LaterStarts : public QObject {
    Q_OBJECT
  public:
    // `socketPath` is SingleInstance::SocketPath() of this program's start; empty: no later
    // start can reach this one, and Listen does nothing.
    explicit LaterStarts(const QString& socketPath, QObject* parent = nullptr);
    ~LaterStarts() override;

    // Once the application object exists: takes later starts' requests. Later starts that
    // come before wait for it.
    void Listen();

  signals:
    // A later start asked for the window, with its startup-notification id (may be empty).
    void Activated(const QByteArray& startupId);

  private:
    void Answer();

    QString socketPath_;
    QLocalServer* server_ = nullptr;
};
