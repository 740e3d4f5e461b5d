// One running program a deployment: a later start hands over to the running one, which
// brings its window back (with the later start's startup-notification id, so that the
// window manager gives it the focus), and ends. The later start asks before the program
// proper is loaded (ProgramPart), so that it loads and connects to nothing else.
#pragma once

#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

class SingleInstance;

class HandOver {
  public:
    HandOver();
    ~HandOver();

    // Another start of this deployment (named after `folder`, the program's; empty when it
    // cannot be told) already runs: it is asked to bring its window back, and to show
    // `address` when one is given (OpenRequest), and the exit code of this start is returned
    // (0 once it took over; RefusedCode, with its reason on standard error, when it does not
    // open the address). Without one, nothing is returned and this start runs; it holds the
    // deployment's lock for as long as this object lives.
    std::optional<int> ToRunningProgram(const QString& folder, const QUrl& address = QUrl());
    // The exit code of a start whose address (--open) is refused.
    static constexpr int RefusedCode = 2;
    // This start runs: where it answers later starts (LaterStarts), empty when it cannot.
    QString LaterStartsSocket() const;

  private:
    std::unique_ptr<SingleInstance> instance_;
};
