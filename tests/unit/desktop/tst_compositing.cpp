// Which GL renderers count as rasterising on the CPU, so that the browser composites in
// software on them.
#include "platform/desktop/Compositing.h"

#include <QTest>

class TestCompositing : public QObject {
    Q_OBJECT
  private slots:
    void softwareRenderer_data();
    void softwareRenderer();
};

void TestCompositing::softwareRenderer_data() {
    QTest::addColumn<QString>("renderer");
    QTest::addColumn<bool>("software");
    QTest::newRow("llvmpipe") << "llvmpipe (LLVM 15.0.6, 256 bits)" << true;
    QTest::newRow("softpipe") << "softpipe" << true;
    QTest::newRow("classic swrast") << "Software Rasterizer" << true;
    QTest::newRow("OpenSWR") << "SWR (LLVM 11.0.1, 256 bits)" << true;
    QTest::newRow("no GL at all") << "" << true;
    QTest::newRow("Intel") << "Mesa Intel(R) UHD Graphics 620 (KBL GT2)" << false;
    QTest::newRow("AMD") << "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)" << false;
    QTest::newRow("NVIDIA") << "NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2" << false;
    QTest::newRow("virtio GPU") << "virgl (NVIDIA GeForce RTX 3060)" << false;
    QTest::newRow("a name that only contains SWR") << "QSWRX 9000" << false;
}

void TestCompositing::softwareRenderer() {
    QFETCH(QString, renderer);
    QFETCH(bool, software);
    QCOMPARE(Compositing::IsSoftwareRenderer(renderer), software);
}

QTEST_APPLESS_MAIN(TestCompositing)
#include "tst_compositing.moc"
