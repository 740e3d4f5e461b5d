// The browser's window-free decisions: when a crashed page is loaded again, which failed
// loads are tried again and how soon, zoom steps and what is kept of them, which spelling
// dictionaries serve the user's languages, what a download is first called, which of the
// user's engine switches a managed policy keeps, and how an unread count holds through a load.
#include "platform/browser/engine/Spelling.h"
#include "platform/browser/engine/UserSwitches.h"
#include "platform/browser/logic/LoadRetry.h"
#include "platform/browser/logic/RendererRecovery.h"
#include "platform/browser/logic/SavedFiles.h"
#include "platform/browser/logic/UnreadCount.h"
#include "platform/browser/logic/UnreadHold.h"
#include "platform/browser/logic/ZoomMemory.h"

#include "platform/literals/StringLiterals.h"
#include "settings/ZoomSetting.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <optional>

// Puts tables of inputs through decision rules and compares the answers, without an application
// object or a window. A _data slot fills the rows that the slot of the same name fetches by column
// name, so names and types must agree between the two. The crash and unread tests send a sequence
// of events to one object per row, because its answers depend on what came before. The zoom file
// tests close and reopen stores on a file in a temporary folder to show what outlives an object.
class TestBrowserLogic : public QObject {
    Q_OBJECT
  private slots:
    void recovery_data();
    void recovery();
    void zoomStep_data();
    void zoomStep();
    void zoomSetting_data();
    void zoomSetting();
    void zoomKept();
    void zoomFileOfEarlierVersions();
    void spellingDictionaries_data();
    void spellingDictionaries();
    void unreadCount_data();
    void unreadCount();
    void unreadHold_data();
    void unreadHold();
    void retryable_data();
    void retryable();
    void retriesBackOff();
    void downloadSuggestion_data();
    void downloadSuggestion();
    void userSwitchesUnderPolicy_data();
    void userSwitchesUnderPolicy();
    void variablesUnderPolicy();
    void flagsSplitAsTheEngineSplits();
};

// Three endings close together are answered with a reload and the fourth with giving up. The rows
// fix the limit only roughly: four endings within 15 s are too many, while endings 31 s apart
// never add up to that.
void TestBrowserLogic::recovery_data() {
    QTest::addColumn<QList<qint64>>("endings"); // ms; -1 is "the user tries again"
    QTest::addColumn<QString>("actions");       // R reload, G give up, per ending
    QTest::newRow("one crash") << QList<qint64>{1000} << u"R"_s;
    QTest::newRow("four in a row") << QList<qint64>{0, 5000, 10000, 15000} << u"RRRG"_s;
    QTest::newRow("given up stays given up") << QList<qint64>{0, 1, 2, 3, 4} << u"RRRGG"_s;
    QTest::newRow("spaced out, never given up")
        << QList<qint64>{0, 31000, 62000, 93000, 124000} << u"RRRRR"_s;
    // The endings at 0, 1 and 2 s use up the three reloads. The 38 s pause before 40000 clears
    // them, so the fourth ending gives R and not G.
    QTest::newRow("a pause starts the count afresh")
        << QList<qint64>{0, 1000, 2000, 40000, 41000, 42000} << u"RRRRRR"_s;
    // Nine entries give eight letters, because -1 adds none. The reset works even after giving up,
    // and the new count again allows three reloads before the G.
    QTest::newRow("trying again starts afresh")
        << QList<qint64>{0, 1, 2, 3, -1, 4, 5, 6, 7} << u"RRRGRRRG"_s;
}

void TestBrowserLogic::recovery() {
    QFETCH(QList<qint64>, endings);
    QFETCH(QString, actions);
    // One object serves the whole row, since the count of recent endings lives in it. QTest calls
    // this slot afresh for the next row, so nothing carries over.
    RendererRecovery recovery;
    QString got;
    for (qint64 at : endings) {
        if (at < 0) {
            recovery.Reset();
            continue;
        }
        got += recovery.Ended(at) == RendererRecovery::Action::Reload ? u'R' : u'G';
    }
    QCOMPARE(got, actions);
}

// 0 can stand for "none" because the smallest accepted factor is 0.25. An empty text and a refused
// one both give no factor; only the error column tells them apart.
void TestBrowserLogic::zoomSetting_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("factor"); // 0: none
    QTest::addColumn<bool>("error");
    QTest::newRow("empty") << QString() << 0.0 << false;
    QTest::newRow("150") << u"150"_s << 1.5 << false;
    QTest::newRow("with %, spaces") << u" 80% "_s << 0.8 << false;
    QTest::newRow("lowest") << u"25"_s << 0.25 << false;
    QTest::newRow("highest") << u"500"_s << 5.0 << false;
    QTest::newRow("too small") << u"24"_s << 0.0 << true;
    QTest::newRow("too large") << u"501"_s << 0.0 << true;
    // The text is a percentage, so 1.5 is refused and not taken as 150 %.
    QTest::newRow("a factor") << u"1.5"_s << 0.0 << true;
    QTest::newRow("words") << u"big"_s << 0.0 << true;
}

void TestBrowserLogic::zoomSetting() {
    QFETCH(QString, text);
    QFETCH(double, factor);
    QFETCH(bool, error);
    QString why;
    // A missing value becomes 0.0 to match the table. The message must be filled exactly when the
    // row expects an error, so an empty setting has to leave it empty.
    QCOMPARE(ZoomSetting::Parse(text, &why).value_or(0.0), factor);
    QCOMPARE(!why.isEmpty(), error);
}

// The user's choices outlive the run, per host; going back to the start drops one; a file
// with nonsense in it gives nothing wrong.
void TestBrowserLogic::zoomKept() {
    QTemporaryDir dir;
    const QString file = dir.filePath(u"zoom.ini"_s);
    // The capitals and the final dot are deliberate: the lookup below, with a lower-case name, no
    // dot, another port and another path, must find the same entry.
    const QUrl app(u"https://App.Example.com./inbox"_s), other(u"http://other.example.com/"_s);
    {
        // The second argument is the factor for a host with nothing remembered. It is 1.5 here and
        // 1.0 in the later stores, so a kept value can't be mistaken for the start value.
        ZoomMemory memory(file, 1.5);
        QCOMPARE(memory.For(app), 1.5);
        memory.Remember(app, 1.25);
        memory.Remember(other, 0.8);
        // A file address has no host to keep a choice under, so this is dropped and the lookup
        // below still gives the start value of 1.5.
        memory.Remember(QUrl(u"file:///tmp/page.html"_s), 2.0);
        QCOMPARE(memory.For(QUrl(u"https://app.example.com:8443/other"_s)), 1.25);
        QCOMPARE(memory.For(QUrl(u"file:///tmp/page.html"_s)), 1.5);
    }
    {
        // The first store is gone by now, so 1.25 and 0.8 can only have come from the file.
        ZoomMemory memory(file, 1.0);
        QCOMPARE(memory.For(app), 1.25);
        QCOMPARE(memory.For(other), 0.8);
        memory.Forget(other);
    }
    QFile raw(file);
    // Appending leaves the kept entries in place, and the line break written first keeps the
    // nonsense off the last existing line.
    QVERIFY(raw.open(QIODevice::Append));
    // Serialised data is never decoded: this one asks for gigabytes.
    raw.write("\nbad.example.com=9\nworse.example.com=x\n"
              "i.ntranet.exampleE=@Variant(\\0\\0\\0\\t(\\0\\0\\0\\x6L0)\n");
    raw.close();
    ZoomMemory memory(file, 1.0);
    // The forgotten host is back at the start value in a new store, so Forget() reached the file
    // too. The good entry survives the lines added after it, while 9, beyond the largest factor of
    // 5, and x, which is no number, both count as nothing remembered.
    QCOMPARE(memory.For(other), 1.0);
    QCOMPARE(memory.For(app), 1.25);
    QCOMPARE(memory.For(QUrl(u"http://bad.example.com/"_s)), 1.0);
    QCOMPARE(memory.For(QUrl(u"http://worse.example.com/"_s)), 1.0);
}

// The file stays what Qt's settings class reads and writes, as earlier versions kept it:
// escaped names (an IPv6 host) and numbers, both ways.
void TestBrowserLogic::zoomFileOfEarlierVersions() {
    QTemporaryDir dir;
    const QString file = dir.filePath(u"zoom.ini"_s);
    const QUrl local(u"http://[::1]:8080/"_s), app(u"https://app.example.com/"_s);
    {
        // The block matters: QSettings writes its pending changes when it is destroyed, and the
        // store below has to find them in the file.
        QSettings earlier(file, QSettings::IniFormat);
        // The INI format escapes the colons in a key, so the store must undo that to find the host
        // ::1 of the address above.
        earlier.setValue(u"::1"_s, 2.0);
        earlier.setValue(u"app.example.com"_s, 0.75);
    }
    {
        ZoomMemory memory(file, 1.0);
        QCOMPARE(memory.For(local), 2.0);
        QCOMPARE(memory.For(app), 0.75);
        memory.Remember(app, 1.1);
    }
    const QSettings later(file, QSettings::IniFormat);
    // Saving one host's new factor must not lose or respell the entry of another that was only
    // read.
    QCOMPARE(later.value(u"::1"_s).toDouble(), 2.0);
    QCOMPARE(later.value(u"app.example.com"_s).toDouble(), 1.1);
}

// The expected list is in the order of the user's languages. A language that no dictionary serves
// adds nothing, and the result may be empty.
void TestBrowserLogic::spellingDictionaries_data() {
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<QStringList>("available");
    QTest::addColumn<QStringList>("chosen");
    const QStringList english{u"en-GB"_s, u"en-US"_s};
    QTest::newRow("language and region")
        << QStringList{u"en-GB"_s} << english << QStringList{u"en-GB"_s};
    // With no exact match, a dictionary of the same language serves: en-AU gets en-GB, the first
    // English one in the list.
    QTest::newRow("language only") << QStringList{u"en-AU"_s} << english << QStringList{u"en-GB"_s};
    QTest::newRow("none for the language")
        << QStringList{u"zh-Hans-CN"_s, u"zh"_s} << english << QStringList();
    // Plain "en" would lead to en-US, which the entry before it has already chosen, so it is not
    // added a second time.
    QTest::newRow("several, once each")
        << QStringList{u"de-DE"_s, u"en-US"_s, u"en"_s} << QStringList{u"de-DE"_s, u"en-US"_s}
        << QStringList{u"de-DE"_s, u"en-US"_s};
    QTest::newRow("no dictionaries") << QStringList{u"en-US"_s} << QStringList() << QStringList();
}

void TestBrowserLogic::spellingDictionaries() {
    QFETCH(QStringList, languages);
    QFETCH(QStringList, available);
    QFETCH(QStringList, chosen);
    QCOMPARE(Spelling::Choose(languages, available), chosen);
}

// A title without a usable count gives 0, the same as a title that says zero, so callers can't
// tell the two apart.
void TestBrowserLogic::unreadCount_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("count");
    QTest::newRow("(3) Inbox") << u"(3) Inbox"_s << 3;
    QTest::newRow("Inbox (3)") << u"Inbox (3)"_s << 3;
    QTest::newRow("[12] Chat") << u"[12] Chat"_s << 12;
    QTest::newRow("Chat [12]") << u"Chat [12]"_s << 12;
    QTest::newRow("spaces inside") << u" ( 7 ) Mail"_s << 7;
    // A plus sign means more than the number shown, so the count is one higher: 99+ gives 100 and
    // 999+ gives 1000.
    QTest::newRow("99+") << u"(99+) Mail"_s << 100;
    QTest::newRow("999+ at the end") << u"Mail (999+)"_s << 1000;
    QTest::newRow("zero") << u"(0) Inbox"_s << 0;
    QTest::newRow("none") << u"Inbox"_s << 0;
    // Brackets count only at the start or the end of the title; in the middle they belong to the
    // text.
    QTest::newRow("in the middle") << u"Report (3) draft"_s << 0;
    QTest::newRow("not a number") << u"(new) Inbox"_s << 0;
    // A number this long is not taken as a count, and the result is 0 rather than a shortened
    // number.
    QTest::newRow("five digits") << u"(12345) Inbox"_s << 0;
    QTest::newRow("empty") << QString() << 0;
}

void TestBrowserLogic::unreadCount() {
    QFETCH(QString, title);
    QFETCH(int, count);
    QCOMPARE(UnreadCount::FromTitle(title), count);
}

void TestBrowserLogic::unreadHold_data() {
    // What the page does: a number is the count it has now, "start" a new document's load,
    // "load" its end, "pass" the grace's end as the caller times it (which then gives the
    // page's count as it is, the next number).
    QTest::addColumn<QStringList>("steps");
    // What is shown, in order; "grace" where the load's end starts the grace's time, "ended"
    // where the grace's end ends a hold.
    QTest::addColumn<QStringList>("shown");
    // The 0 after "start" is held back. The 2 is shown and ends the hold, so "load" starts no
    // grace and "pass" has nothing to end.
    QTest::newRow("a reload: the address as the title, then the count again")
        << QStringList{u"2"_s, u"start"_s, u"0"_s, u"2"_s, u"load"_s, u"pass"_s}
        << QStringList{u"2"_s, u"2"_s};
    // The hold outlasts the load: the second 0 is still kept back, and the 3 ends the hold, which
    // leaves "pass" without effect.
    QTest::newRow("the count comes from a script after the load")
        << QStringList{u"2"_s, u"start"_s, u"0"_s, u"load"_s, u"0"_s, u"3"_s, u"pass"_s}
        << QStringList{u"2"_s, u"grace"_s, u"3"_s};
    // Once the grace has ended the hold, a 0 is believed. Both zeros are shown, so a repeated
    // count is not filtered out here.
    QTest::newRow("the new document has none: its 0 after the grace")
        << QStringList{u"2"_s, u"start"_s, u"0"_s, u"load"_s, u"pass"_s, u"0"_s, u"0"_s}
        << QStringList{u"2"_s, u"grace"_s, u"ended"_s, u"0"_s, u"0"_s};
    QTest::newRow("a flag without a number is a count of its own")
        << QStringList{u"5"_s, u"start"_s, u"0"_s, u"-1"_s, u"load"_s}
        << QStringList{u"5"_s, u"-1"_s};
    QTest::newRow("a load that brings no document: the old count, as it is")
        << QStringList{u"4"_s, u"start"_s, u"load"_s, u"pass"_s, u"4"_s}
        << QStringList{u"4"_s, u"grace"_s, u"ended"_s, u"4"_s};
    // The second "start" makes the first grace's end void: "pass" ends nothing and the next 0 is
    // still held. Only the grace begun by the second "load" ends the hold.
    QTest::newRow("another load during the grace holds until it ends")
        << QStringList{u"2"_s,    u"start"_s, u"0"_s,    u"load"_s, u"start"_s,
                       u"pass"_s, u"0"_s,     u"load"_s, u"pass"_s, u"0"_s}
        << QStringList{u"2"_s, u"grace"_s, u"grace"_s, u"ended"_s, u"0"_s};
    // A hold protects a count that is on show. The last one here was 0, so the 0 during the load
    // passes straight through and "load" starts no grace.
    QTest::newRow("nothing shown, nothing held")
        << QStringList{u"0"_s, u"start"_s, u"0"_s, u"load"_s, u"pass"_s, u"1"_s}
        << QStringList{u"0"_s, u"0"_s, u"1"_s};
    QTest::newRow("without a load every change shows")
        << QStringList{u"3"_s, u"0"_s, u"2"_s, u"load"_s, u"pass"_s}
        << QStringList{u"3"_s, u"0"_s, u"2"_s};
    // The 1 ends the hold though the load has not ended, so the 0 after it is shown at once.
    QTest::newRow("after a hold every change shows again")
        << QStringList{u"3"_s, u"start"_s, u"0"_s, u"1"_s, u"0"_s, u"2"_s}
        << QStringList{u"3"_s, u"1"_s, u"0"_s, u"2"_s};
}

void TestBrowserLogic::unreadHold() {
    QFETCH(QStringList, steps);
    QFETCH(QStringList, shown);
    UnreadHold hold;
    QStringList seen;
    for (const QString& step : steps) {
        // Made anew for every step, so that a count shown earlier is not added again. Only a
        // number can fill it, and it stays empty when the hold keeps that number back.
        std::optional<int> show;
        if (step == u"start") {
            hold.Started();
        } else if (step == u"load") {
            if (hold.Loaded())
                seen << u"grace"_s;
        } else if (step == u"pass") {
            if (hold.Passed())
                seen << u"ended"_s;
        } else {
            show = hold.Counted(step.toInt());
        }
        if (show)
            seen << QString::number(*show);
    }
    QCOMPARE(seen, shown);
}

void TestBrowserLogic::zoomStep_data() {
    QTest::addColumn<qreal>("from");
    QTest::addColumn<bool>("in");
    QTest::addColumn<qreal>("to");
    QTest::newRow("in from 100 %") << 1.0 << true << 1.1;
    QTest::newRow("out from 100 %") << 1.0 << false << 0.9;
    // A step goes to the neighbouring level, not by a fixed amount: from 1.17 it is 1.25 going in
    // and 1.1 going out.
    QTest::newRow("in from between levels") << 1.17 << true << 1.25;
    QTest::newRow("out from between levels") << 1.17 << false << 1.1;
    // At either end of the levels the step gives back the same factor, so pressing on does no
    // harm.
    QTest::newRow("in at the largest") << 5.0 << true << 5.0;
    QTest::newRow("out at the smallest") << 0.25 << false << 0.25;
}

void TestBrowserLogic::zoomStep() {
    QFETCH(qreal, from);
    QFETCH(bool, in);
    QFETCH(qreal, to);
    QCOMPARE(ZoomMemory::Step(from, in), to);
}

// The domain alone does not decide. Within the connection errors -102 is tried again and -110 is
// not, and within the internal ones -7 is but -2 and -3 are not. The domain travels through the
// table as an int and is cast back in retryable().
void TestBrowserLogic::retryable_data() {
    QTest::addColumn<int>("domain");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("retried");
    using I = QWebEngineLoadingInfo;
    QTest::newRow("connection refused") << int(I::ConnectionErrorDomain) << -102 << true;
    QTest::newRow("connection reset") << int(I::ConnectionErrorDomain) << -101 << true;
    QTest::newRow("name not resolved") << int(I::ConnectionErrorDomain) << -105 << true;
    QTest::newRow("no network") << int(I::ConnectionErrorDomain) << -106 << true;
    QTest::newRow("dns") << int(I::DnsErrorDomain) << -800 << true;
    QTest::newRow("timed out") << int(I::InternalErrorDomain) << -7 << true;
    // A connection cut as the request is written (seen with a server that resets at once).
    QTest::newRow("socket no longer connected") << int(I::InternalErrorDomain) << -15 << true;
    QTest::newRow("generic failure") << int(I::InternalErrorDomain) << -2 << false;
    QTest::newRow("empty response") << int(I::HttpErrorDomain) << -324 << true;
    QTest::newRow("stopped by the user") << int(I::InternalErrorDomain) << -3 << false;
    QTest::newRow("certificate refused") << int(I::CertificateErrorDomain) << -202 << false;
    QTest::newRow("client certificate wanted") << int(I::ConnectionErrorDomain) << -110 << false;
    // An HTTP status means that a server did answer, so even a 500 is left as it is.
    QTest::newRow("HTTP 404") << int(I::HttpStatusCodeDomain) << 404 << false;
    QTest::newRow("HTTP 500") << int(I::HttpStatusCodeDomain) << 500 << false;
}

void TestBrowserLogic::retryable() {
    QFETCH(int, domain);
    QFETCH(int, code);
    QFETCH(bool, retried);
    QCOMPARE(LoadRetry::Retryable(QWebEngineLoadingInfo::ErrorDomain(domain), code), retried);
}

// Attempts count from 0. The wait starts at 2 s and doubles to 32 s at attempt 4; attempt 5 would
// give 64 s and is cut to the limit of 60 s.
void TestBrowserLogic::retriesBackOff() {
    QList<int> seconds;
    for (int attempt = 0; attempt < 9; ++attempt)
        seconds << LoadRetry::DelayMs(attempt) / 1000;
    QCOMPARE(seconds, (QList<int>{2, 4, 8, 16, 32, 60, 60, 60, 60}));
    // Doubling 2000 ms this many times would overflow an int, so the limit must hold for huge
    // attempt numbers too.
    QCOMPARE(LoadRetry::DelayMs(100000), 60000); // a week of tries
}

// The name is tried first, then the address's file name, then its host, then a fixed word.
// Separators inside a name become underscores, while dots and separators at its start are dropped.
void TestBrowserLogic::downloadSuggestion_data() {
    QTest::addColumn<QString>("engineName");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("name");
    const QString url = u"http://example.org/files/report.pdf"_s;
    QTest::newRow("plain") << "report.pdf" << url << "report.pdf";
    QTest::newRow("climbing out") << "../../../../tmp/evil.sh" << url << "tmp_evil.sh";
    QTest::newRow("absolute") << "/etc/passwd" << url << "etc_passwd";
    QTest::newRow("dot dot") << ".." << url << "report.pdf";
    QTest::newRow("hidden") << ".bashrc" << url << "bashrc";
    // The dot of .config goes along with the leading "../", so the saved file is neither hidden
    // nor in another folder.
    QTest::newRow("autostart") << "../.config/autostart/x.desktop" << url
                               << "config_autostart_x.desktop";
    QTest::newRow("separators inside") << "a/b" << url << "a_b";
    QTest::newRow("backslashes") << "a\\b\\c.txt" << url << "a_b_c.txt";
    // Control characters are removed without an underscore in their place, and so is the invisible
    // direction mark in the next row.
    QTest::newRow("newline and tab") << "a\nb\tc.txt" << url << "abc.txt";
    QTest::newRow("right-to-left override") << u"evil\u202Etxt.exe"_s << url << "eviltxt.exe";
    QTest::newRow("trailing dots and spaces") << "name. . " << url << "name";
    QTest::newRow("empty, from the address") << "" << url << "report.pdf";
    QTest::newRow("empty, address without a file") << ""
                                                   << "http://example.org/"
                                                   << "example.org";
    // Dots alone leave no name, and a data address has neither a file name nor a host, so the
    // fixed word is used.
    QTest::newRow("nothing usable anywhere") << "..."
                                             << "data:,"
                                             << "download";
}

void TestBrowserLogic::downloadSuggestion() {
    QFETCH(QString, engineName);
    QFETCH(QString, address);
    QFETCH(QString, name);
    const QString suggested = SavedFiles::Suggestion(engineName, QUrl(address));
    // The folder is compared as well as the name: a separator left in the name would move the file
    // into another folder, while the last part alone could still look right.
    QCOMPARE(QFileInfo(suggested).absolutePath(),
             QFileInfo(SavedFiles::Folder()).absoluteFilePath());
    QCOMPARE(QFileInfo(suggested).fileName(), name);
}

// Under a policy a switch is kept only if it is on a list, so an unknown one is left out. The
// reason names the subject it touches, or says that it is not listed.
void TestBrowserLogic::userSwitchesUnderPolicy_data() {
    QTest::addColumn<QString>("engineSwitch");
    QTest::addColumn<bool>("root");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<QString>("why"); // the log's reason when left out
    const QString notListed = u"not on the list of switches kept"_s;
    QTest::newRow("drawing") << "--disable-gpu" << false << true << QString();
    QTest::newRow("scale, with a value")
        << "--force-device-scale-factor=2" << false << true << QString();
    QTest::newRow("no proxy") << "--no-proxy-server" << false << false << "it touches the proxy";
    QTest::newRow("a bypass list")
        << "--proxy-bypass-list=*" << false << false << "it touches the proxy";
    QTest::newRow("a PAC file") << "--proxy-pac-url=http://x/p.pac" << false << false
                                << "it touches the proxy";
    QTest::newRow("host names remapped")
        << "--host-resolver-rules=MAP * 10.0.0.1" << false << false << "it touches the proxy";
    QTest::newRow("certificate errors")
        << "--ignore-certificate-errors" << false << false << "it touches the certificates";
    QTest::newRow("remote debugging")
        << "--remote-debugging-port=9222" << false << false << "it touches remote debugging";
    QTest::newRow("no sandbox, a user")
        << "--no-sandbox" << false << false << "it touches the sandbox";
    QTest::newRow("the GPU's sandbox, a user")
        << "--disable-gpu-sandbox" << false << false << "it touches the sandbox";
    // The same switch is left out for an ordinary user above; only the root column differs.
    QTest::newRow("no sandbox, root") << "--no-sandbox" << true << true << QString();
    QTest::newRow("a listed name spelled with one dash")
        << "-disable-gpu" << false << true << QString();
    QTest::newRow("a switch not on the list")
        << "--enable-features=X" << false << false << notListed;
    QTest::newRow("a word that is no switch") << "http://x/" << false << false << notListed;
}

void TestBrowserLogic::userSwitchesUnderPolicy() {
    QFETCH(QString, engineSwitch);
    QFETCH(bool, root);
    QFETCH(bool, kept);
    QFETCH(QString, why);
    QCOMPARE(UserSwitches::KeptUnderPolicy(engineSwitch, root), kept);
    // A kept switch has no reason to check, so the empty text in those rows is never compared.
    if (!kept)
        QCOMPARE(UserSwitches::WhyLeftOut(engineSwitch), why);
}

// The engine's variable that turns its sandbox off holds for root only; the one of remote
// debugging for nobody.
void TestBrowserLogic::variablesUnderPolicy() {
    // Gathers just the variables' names. The lists are compared as a whole, so their order counts
    // too.
    const auto names = [](bool root) {
        QStringList names;
        for (const auto& [variable, touches] : UserSwitches::VariablesLeftOut(root))
            names << QString::fromLatin1(variable);
        return names;
    };
    QCOMPARE(names(false),
             (QStringList{u"QTWEBENGINE_REMOTE_DEBUGGING"_s, u"QTWEBENGINE_DISABLE_SANDBOX"_s}));
    QCOMPARE(names(true), QStringList{u"QTWEBENGINE_REMOTE_DEBUGGING"_s});
}

// Spaces separate switches only outside quotes. The quotes themselves are dropped and text that
// touches them is joined on, so --c="1 2"3 becomes --c=1 23. Repeated spaces and an empty pair of
// quotes add no entry.
void TestBrowserLogic::flagsSplitAsTheEngineSplits() {
    QCOMPARE(UserSwitches::Split(R"(  --a  "--b=x y"  --c="1 2"3 "")"),
             (QStringList{u"--a"_s, u"--b=x y"_s, u"--c=1 23"_s}));
}

// No application object is made, so a test added here can't count on an event loop.
QTEST_APPLESS_MAIN(TestBrowserLogic)
#include "tst_browserlogic.moc"
