// One running program per deployment and user. The first start holds a lock file in the
// user's runtime folder ($XDG_RUNTIME_DIR, which only the user can enter) for as long as it
// runs, and answers on a local socket there (LaterStarts); a later start of the same
// deployment finds the lock taken, asks the running program over the socket to bring its
// window back, and ends. A lock left by a program that was killed is taken over (its holder
// no longer runs), so it never blocks the next start; two starts at the same instant create
// the lock file exclusively, so one of them runs.
#pragma once

#include <QLockFile>
#include <QString>
#include <QUrl>
#include <memory>

class SingleInstance {
  public:
    // `name` tells deployments apart ("corvella-<id>"). Needs no application object: a later
    // start asks before anything else is loaded.
    explicit SingleInstance(const QString& name);
    ~SingleInstance();

    enum class Outcome {
        First,      // this start runs; later ones hand over to it
        HandedOver, // a running program took over: this start ends
        NoAnswer,   // a running program holds the lock but does not answer
        Refused,    // the running program does not open `address` (Refusal() says why)
    };
    // Decides this start's part. `startupId` (the launcher's startup-notification id, or
    // empty) goes to the running program, so that the window manager lets it take the focus,
    // and so does `address` (OpenRequest; empty: none), which it is to show.
    Outcome Claim(const QByteArray& startupId, const QUrl& address = QUrl());
    // After a Refused claim: the running program's reason, one line.
    QString Refusal() const { return refusal_; }
    // After a First claim that took the lock: the socket where this start is to answer later
    // starts (LaterStarts). Empty when there is no lock to share (no runtime folder).
    QString SocketPath() const;

  private:
    enum class Answer { None, Done, Refused };
    Answer Ask(const QByteArray& startupId, const QUrl& address);

    QString socketPath_;
    QString lockPath_;
    QString refusal_;
    std::unique_ptr<QLockFile> lock_;
};
