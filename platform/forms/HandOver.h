// One running program a deployment: a later start hands over to the running one, which
// brings its window back (with the later start's startup-notification id, so that the
// window manager gives it the focus), and ends. The later start asks before the application
// object exists, so that it neither connects to the display nor loads anything else.
#pragma once

#include <memory>
#include <optional>

class SingleInstance;
class TApplication;

class HandOver {
  public:
    HandOver();
    ~HandOver();

    // Another start of this deployment (named after the program's folder) already runs: it
    // is asked to bring its window back, and the exit code of this start is returned (0 once
    // it took over). Without one, nothing is returned and this start runs.
    std::optional<int> ToRunningProgram();
    // This start runs: later starts' requests bring its window back, for as long as
    // `application` lives.
    void AnswerLaterStarts(TApplication& application);

  private:
    std::unique_ptr<SingleInstance> instance_;
};
