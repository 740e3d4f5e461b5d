#include "platform/core/SkinFile.h"
#include "platform/literals/StringLiterals.h"

#include <QFile>
#include <QTest>

class TestSkinFile : public QObject {
    Q_OBJECT
  private slots:
    void shippedSkinLoads();
    void refused_data();
    void refused();
};

void TestSkinFile::shippedSkinLoads() {
    QFile file(QStringLiteral(CORVELLA_SOURCE_DIR "/demo/System4-BLACK2.skn"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const SkinParseResult result = ParseSkin(file.readAll());
    const Skin* skin = std::get_if<Skin>(&result);
    QVERIFY(skin);
    QCOMPARE(skin->Frame(), QMargins(4, 30, 4, 4));
    QCOMPARE(skin->buttonFace, QColor(u"#2b2d31"_s));
    QCOMPARE(skin->closeGlyph.size(), 2);
}

void TestSkinFile::refused_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("oldVersion"); // -1: malformed
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty") << QByteArray() << -1 << "";
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1A\n", 8) << -1 << "";
    QTest::newRow("truncated") << QByteArray("{\"format\": \"corvella-skin\", \"vers") << -1 << "";
    QTest::newRow("other json") << QByteArray("{\"a\": 1}") << -1 << "not a skin description";
    QTest::newRow("no version") << QByteArray("{\"format\": \"corvella-skin\"}") << -1
                                << "the format version is missing";
    QTest::newRow("older version")
        << QByteArray("{\"format\": \"corvella-skin\", \"version\": 0}") << 0 << "";
    QTest::newRow("newer version")
        << QByteArray("{\"format\": \"corvella-skin\", \"version\": 7}") << 7 << "";
    QTest::newRow("missing frame") << QByteArray("{\"format\": \"corvella-skin\", \"version\": 1}")
                                   << -1 << "\"border\" must be a whole number from 0 to 32";
}

void TestSkinFile::refused() {
    QFETCH(QByteArray, content);
    QFETCH(int, oldVersion);
    QFETCH(QString, reason);
    const SkinParseResult result = ParseSkin(content);
    if (oldVersion >= 0) {
        QCOMPARE(std::get<SkinOldVersion>(result).version, oldVersion);
        return;
    }
    const auto* malformed = std::get_if<SkinMalformed>(&result);
    QVERIFY(malformed);
    QVERIFY(!malformed->reason.isEmpty());
    if (!reason.isEmpty())
        QCOMPARE(malformed->reason, reason);
}

QTEST_APPLESS_MAIN(TestSkinFile)
#include "tst_skinfile.moc"
