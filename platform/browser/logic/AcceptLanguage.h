// The languages sites see: the Accept-Language header for a user's languages.
#pragma once

#include <QString>
#include <QStringList>

namespace AcceptLanguage {

// The header for `uiLanguages`, most wanted first ("zh-CN" gives "zh-CN,zh;q=0.9"); empty when
// they name none (the C locale). "zh-Hans-CN" and the like count as language and region.
QString For(const QStringList& uiLanguages);

} // namespace AcceptLanguage
