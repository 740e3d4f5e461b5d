// Waiting in a test without blocking what the test serves, and the test's own clock.
#pragma once

#include <QtGlobal>
#include <functional>

// Pumps events while waiting, so that the page server keeps answering.
bool WaitUntil(const std::function<bool()>& condition, int ms);
// Milliseconds since the test started.
qint64 TestClock();
