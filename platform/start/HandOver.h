// One running program a deployment: a later start hands over to the running one, which
// brings its window back (with the later start's startup-notification id, so that the
// window manager gives it the focus), and ends. The later start asks before the program
// proper is loaded (ProgramPart), so that it loads and connects to nothing else.
#pragma once

#include <QString>
#include <memory>
#include <optional>

class SingleInstance;

class HandOver {
  public:
    HandOver();
    ~HandOver();

    // Another start of this deployment (named after `folder`, the program's; empty when it
    // cannot be told) already runs: it is asked to bring its window back, and the exit code
    // of this start is returned (0 once it took over). Without one, nothing is returned and
    // this start runs; it holds the deployment's lock for as long as this object lives.
    std::optional<int> ToRunningProgram(const QString& folder);
    // This start runs: where it answers later starts (LaterStarts), empty when it cannot.
    QString LaterStartsSocket() const;

  private:
    std::unique_ptr<SingleInstance> instance_;
};
