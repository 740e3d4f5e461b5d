// The running program's side of the hand-over (SingleInstance): it listens on the socket its
// start claimed, and each later start's request brings its window back (Activated), with the
// address the later start was given when its check lets it through.
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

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
    // Why an address a later start gives is not opened (one line), empty when it is; without
    // a check, none is opened. A later start whose address is refused is told why, and
    // changes nothing here.
    using AddressCheck = std::function<QString(const QUrl&)>;
    void SetAddressCheck(AddressCheck check) { check_ = std::move(check); }

  signals:
    // A later start asked for the window, with its startup-notification id (may be empty) and
    // the address it is to show (empty: none), which the check let through.
    void Activated(const QByteArray& startupId, const QUrl& address);

  private:
    void Answer();

    QString socketPath_;
    QLocalServer* server_ = nullptr;
    AddressCheck check_;
};
