#include "support/BrowserReading.h"

#include "support/BrowserSession.h"
#include "support/PageReader.h"

#include <QTest>
#include <QVariant>

QStringList SitesOnThisMachine(const QStringList& patterns) {
    QStringList rules;
    for (const QString& pattern : patterns)
        rules << u"MAP "_qs + pattern + u" 127.0.0.1"_qs;
    return {u"--webEngineArgs"_qs, u"--host-resolver-rules="_qs + rules.join(u", "_qs)};
}

void ReadInLanguage(BrowserSession& s, const QString& language, const PageReader& reader) {
    s.run.SetEnvironment(u"LANG"_qs, language + u".UTF-8"_qs);
    s.run.SetEnvironment(u"QT_LOGGING_RULES"_qs,
                         u"qt.webenginecontext.info=false;corvella.browser.debug=true"_qs);
    s.run.SetEnvironment(reader.Environment().first, reader.Environment().second);
}

bool FocusPage(BrowserSession& s, const PageReader& reader) {
    const QString page = u"/main"_qs;
    if (!QTest::qWaitFor(
            [&] {
                return reader.Evaluate(u"document.readyState"_qs, page) == QVariant(u"complete"_qs);
            },
            20000))
        return false;
    reader.Evaluate(
        u"requestAnimationFrame(() => requestAnimationFrame(() => window.drawn = true))"_qs, page);
    if (!QTest::qWaitFor(
            [&] { return reader.Evaluate(u"window.drawn === true"_qs, page).toBool(); }, 10000))
        return false;
    if (!s.desktop.Activate(s.window))
        return false;
    // Clicked once the page reports the button's release. On this desktop the first click on
    // a page that holds a text field does not reach the page (a click half a second later
    // does), so the click is made again until the page has had one, as a user would.
    reader.Evaluate(u"addEventListener('pointerup', () => window.released = true)"_qs, page);
    bool clicked = false;
    for (int i = 0; i < 20 && !clicked; ++i) {
        s.desktop.X(u"xdotool"_qs, {u"mousemove"_qs, u"--window"_qs, s.window, u"600"_qs, u"400"_qs,
                                    u"click"_qs, u"1"_qs});
        clicked = QTest::qWaitFor(
            [&] { return reader.Evaluate(u"window.released === true"_qs, page).toBool(); }, 500);
    }
    return clicked &&
           QTest::qWaitFor(
               [&] { return reader.Evaluate(u"document.hasFocus()"_qs, page).toBool(); }, 10000);
}
