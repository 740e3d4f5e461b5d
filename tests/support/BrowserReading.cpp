#include "support/BrowserReading.h"

#include "platform/literals/StringLiterals.h"
#include "support/BrowserSession.h"
#include "support/PageReader.h"

#include <QTest>
#include <QVariant>

QStringList SitesOnThisMachine(const QStringList& patterns) {
    QStringList rules;
    for (const QString& pattern : patterns)
        rules << u"MAP "_s + pattern + u" 127.0.0.1"_s;
    return {u"--webEngineArgs"_s, u"--host-resolver-rules="_s + rules.join(u", "_s)};
}

void ReadInLanguage(BrowserSession& s, const QString& language, const PageReader& reader) {
    s.run.SetEnvironment(u"LANG"_s, language + u".UTF-8"_s);
    s.run.SetEnvironment(u"QT_LOGGING_RULES"_s,
                         u"qt.webenginecontext.info=false;corvella.browser.debug=true"_s);
    s.run.SetEnvironment(reader.Environment().first, reader.Environment().second);
}

bool FocusPage(BrowserSession& s, const PageReader& reader) {
    const QString page = u"/main"_s;
    if (!QTest::qWaitFor(
            [&] {
                return reader.Evaluate(u"document.readyState"_s, page) == QVariant(u"complete"_s);
            },
            20000))
        return false;
    reader.Evaluate(
        u"requestAnimationFrame(() => requestAnimationFrame(() => window.drawn = true))"_s, page);
    if (!QTest::qWaitFor([&] { return reader.Evaluate(u"window.drawn === true"_s, page).toBool(); },
                         10000))
        return false;
    if (!s.desktop.Activate(s.window))
        return false;
    // Clicked once the page reports the button's release. On this desktop the first click on
    // a page that holds a text field does not reach the page (a click half a second later
    // does), so the click is made again until the page has had one, as a user would.
    reader.Evaluate(u"addEventListener('pointerup', () => window.released = true)"_s, page);
    bool clicked = false;
    for (int i = 0; i < 20 && !clicked; ++i) {
        s.desktop.X(u"xdotool"_s, {u"mousemove"_s, u"--window"_s, s.window, u"600"_s, u"400"_s,
                                   u"click"_s, u"1"_s});
        clicked = QTest::qWaitFor(
            [&] { return reader.Evaluate(u"window.released === true"_s, page).toBool(); }, 500);
    }
    return clicked &&
           QTest::qWaitFor([&] { return reader.Evaluate(u"document.hasFocus()"_s, page).toBool(); },
                           10000);
}
