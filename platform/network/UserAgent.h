// The user agent the pages are told: the engine's own without the token that names it as an
// embedded engine ("QtWebEngine/6.4.2"), which sites that refuse embedded browsers key on; or
// the deployment's own ("agent"), whole.
#pragma once

#include <QString>

namespace UserAgent {

// `engineAgent` without the embedded engine's product token.
QString WithoutEngine(const QString& engineAgent);

// The agent for the deployment's pages: `setting` ("agent", trimmed) when it is one, else the
// engine's without its token. `error` says why a setting is left out.
QString For(const QString& engineAgent, const QString& setting, QString* error = nullptr);

// Why `value` cannot be an agent (a control character would end the request's header line);
// empty when it can.
QString Problem(const QString& value);

} // namespace UserAgent
