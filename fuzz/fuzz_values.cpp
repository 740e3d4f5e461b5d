// The small values of dat.ini: the starting zoom ("zoom"), the agent ("agent") and the minutes
// before a hidden site sleeps ("sleep"), and the text of every key as its row parses it.
// Whatever the text, a zoom or a sleep taken is in its range, an agent is one line, and a
// value is refused with a reason or taken.
#include "platform/literals/StringLiterals.h"
#include "platform/network/UserAgent.h"
#include "settings/SettingKeys.h"
#include "settings/SleepSetting.h"
#include "settings/ZoomSetting.h"

#include <QString>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString error;
    const auto zoom = ZoomSetting::Parse(text, &error);
    if (zoom && (!error.isEmpty() || *zoom < ZoomSetting::Minimum / 100.0 ||
                 *zoom > ZoomSetting::Maximum / 100.0))
        abort();
    if (!zoom && error.isEmpty() && !text.trimmed().isEmpty())
        abort();
    const QString agent = UserAgent::For(u"Mozilla/5.0 QtWebEngine/6.4.2 Chrome/102"_s, text);
    for (const QChar c : agent)
        if (c.category() == QChar::Other_Control)
            abort();
    if (UserAgent::Problem(text).isEmpty() && !text.trimmed().isEmpty() && agent != text.trimmed())
        abort();
    for (const SettingKey& key : SettingKeyTable())
        if (const SettingValue value = key.Parse(text); !value.Taken() && value.problem.isEmpty())
            abort();
    QString sleepError;
    const auto sleep = SleepSetting::Parse(text, &sleepError);
    if (sleep.has_value() == !sleepError.isEmpty() ||
        (sleep && !(*sleep >= 0 && *sleep <= SleepSetting::MaximumMinutes)))
        abort();
    return 0;
}
