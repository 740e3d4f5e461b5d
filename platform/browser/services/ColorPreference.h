// The desktop's colour preference, kept for the next start: the engine took this run's as it
// started (EngineArguments), so a change is remembered beside the deployment's storage and
// said once.
#pragma once

class QObject;

namespace ColorPreference {

// Asks the desktop for its preference and remembers it; the answer comes while `context`
// lives.
void Remember(QObject* context);

} // namespace ColorPreference
