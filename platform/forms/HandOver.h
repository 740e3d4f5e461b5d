// One running program a deployment: a later start hands over to the running one, which
// brings its window back (with the later start's startup-notification id, so that the
// window manager gives it the focus), and ends.
#pragma once

#include <optional>

class TApplication;

// Another start of this deployment already runs: it is asked to bring its window back, and
// the exit code of this start is returned (0 once it took over). Without one, nothing is
// returned and this start runs, taking later starts' requests for as long as `application`
// lives.
std::optional<int> HandOverToRunningProgram(TApplication& application);
