/*
 * Counts abnormal ends in a row: with MaxRetries 3, the fourth gives up.
 */
#include "platform/browser/logic/RendererRecovery.h"

RendererRecovery::Action RendererRecovery::Ended(qint64 nowMs) {
    streak_ = streak_ > 0 && nowMs - last_ < WindowMs ? streak_ + 1 : 1;
    last_ = nowMs;
    return streak_ > MaxRetries ? Action::GiveUp : Action::Reload;
}
