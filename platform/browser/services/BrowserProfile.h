// The deployment's profile, made once a run: its storage folders of its own (adopting, the
// first time, the one storage an earlier version shared, and recording beside them which
// folder they are of), persistent cookies (session cookies too where the deployment keeps
// sign-ins, and never those of a run that let them end), the deployment's agent and the user's
// languages, full screen, screen capture, no navigation on a drop, and the program's own scripts in
// every page.
#pragma once

#include <memory>

class QWebEngineProfile;
struct ProgramSettings;

namespace BrowserProfile {

std::unique_ptr<QWebEngineProfile> Make(const ProgramSettings& settings);
// The run's end, after every page and before the profile goes: a run that lets session
// cookies end has the engine delete those it set, and waits until it says they are gone (at
// most 3 s), so that the cookie file the profile leaves holds none of them.
void End(QWebEngineProfile& profile);

} // namespace BrowserProfile
