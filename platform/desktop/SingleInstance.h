// One running program per deployment and user. The first start holds a lock file and listens
// on a local socket, both in the user's runtime folder ($XDG_RUNTIME_DIR, which only the user
// can enter); a later start of the same deployment finds the lock taken, asks the running
// program over the socket to bring its window back, and ends. A lock left by a program that
// was killed is taken over (its holder no longer runs), so it never blocks the next start;
// two starts at the same instant create the lock file exclusively, so one of them runs.
#pragma once

#include <QLockFile>
#include <QObject>
#include <memory>

class QLocalServer;

class SingleInstance : public QObject {
    Q_OBJECT
  public:
    // `name` tells deployments apart ("corvella-<id>"). Needs no application object: a later
    // start asks before it connects to the display.
    explicit SingleInstance(const QString& name, QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Outcome {
        First,      // this start runs; later ones hand over to it
        HandedOver, // a running program took over: this start ends
        NoAnswer,   // a running program holds the lock but does not answer
    };
    // Decides this start's part. `startupId` (the launcher's startup-notification id, or
    // empty) goes to the running program, so that the window manager lets it take the focus.
    Outcome Claim(const QByteArray& startupId);
    // After a First claim, once the application object exists: takes later starts' requests
    // (Activated). Later starts that come before wait for it.
    void AnswerLaterStarts();

  signals:
    // A later start asked for the window.
    void Activated(const QByteArray& startupId);

  private:
    bool Listen();
    bool Ask(const QByteArray& startupId) const;
    void Answer();

    QString socketPath_;
    QString lockPath_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};
