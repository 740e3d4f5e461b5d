// Whether a deployment's sign-ins outlast a run ("session"): "keep" keeps the session cookies
// (those without an expiry, which a browser drops as it ends) to the next start, so a sign-in
// lasts as long as the server allows; "end", or no value, drops them as a browser does.
#pragma once

#include <QString>

namespace SessionSetting {

// Why `value` is not one of the setting's values; empty when it is.
QString Problem(const QString& value);
// Whether `value` keeps the session cookies ("keep", in any case).
bool Keeps(const QString& value);

} // namespace SessionSetting
