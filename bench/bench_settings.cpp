// The settings work of window creation alone: the ten reads of a full dat.ini, and of one
// whose address is 1 MB long.
#include "platform/core/StrToInt.h"
#include "platform/literals/StringLiterals.h"
#include "settings/SettingsFile.h"

#include <QTemporaryDir>
#include <QTest>

// Times looking up a window's settings by key in a file on disk. Qt Test runs the benchmark once
// per data row, and each run writes its own temporary file before the timed block and checks the
// last address read after it.
class BenchSettings : public QObject {
    Q_OBJECT
  private slots:
    void formCreateReads_data();
    void formCreateReads();
};

void BenchSettings::formCreateReads_data() {
    QTest::addColumn<int>("addressLength");
    QTest::newRow("every key") << 40;
    QTest::newRow("1 MB address") << 1024 * 1024;
}

void BenchSettings::formCreateReads() {
    QFETCH(int, addressLength);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"dat.ini"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The address goes in as Base64, so its line outgrows the row's length by a third: 40
    // characters become 56, and 1048576 become 1398104.
    file.write("[config]\r\ntitle=ztK1xM341b4=\r\nwidth=ODM4\r\nheight=NTgw\r\np1=0d3Kvrmry74=\r\n"
               "p2=tee7sKO6MDEwLTAwMDAgMDAwMA==\r\np4=yO28/r+qt6KjukNvcnZlbGxh\r\nu=" +
               QByteArray(addressLength, 'a').toBase64() + "\r\n");
    // Closing flushes the buffered text; the reads go by path and could otherwise find the file
    // incomplete.
    file.close();
    QString address;
    QBENCHMARK {
        ReadSettingFrom(path, u"title"_s, QString());
        StrToInt(ReadSettingFrom(path, u"width"_s, QString()));
        StrToInt(ReadSettingFrom(path, u"height"_s, QString()));
        StrToInt(ReadSettingFrom(path, u"width"_s, QString()));
        StrToInt(ReadSettingFrom(path, u"height"_s, QString()));
        ReadSettingFrom(path, u"p1"_s, QString());
        ReadSettingFrom(path, u"p2"_s, QString());
        ReadSettingFrom(path, u"p4"_s, QString());
        address = ReadSettingFrom(path, u"u"_s, QString());
    }
    // Compares the decoded length, outside the timing: an empty or still encoded address fails in
    // both rows.
    QCOMPARE(address.size(), addressLength);
}

QTEST_GUILESS_MAIN(BenchSettings)
#include "bench_settings.moc"
