// Which GL renderers count as rasterising on the CPU, so that the browser composites in
// software on them, and which lines of Qt and the engine then only repeat that choice.
#include "platform/desktop/Compositing.h"

#include <QTest>

class TestCompositing : public QObject {
    Q_OBJECT
  private slots:
    void softwareRenderer_data();
    void softwareRenderer();
    void noGpuComplaint_data();
    void noGpuComplaint();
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

void TestCompositing::noGpuComplaint_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("complaint");
    // Qt 6.4
    QTest::newRow("no share context")
        << "QXcbIntegration: Cannot create platform OpenGL context, neither GLX nor EGL are "
           "enabled"
        << true;
    QTest::newRow("no backend, with its line break") << "No suitable graphics backend found\n"
                                                     << true;
    // Qt 6.8's probe of the graphics card's maker
    QTest::newRow("no GL for the probe") << "QRhiGles2: Failed to create temporary context" << true;
    QTest::newRow("no offscreen surface")
        << "QXcbIntegration: Cannot create platform offscreen surface, neither GLX nor EGL are "
           "enabled"
        << true;
    QTest::newRow("no GL context") << "QRhiGles2: Failed to create context" << true;
    QTest::newRow("no Vulkan driver") << "Failed to create Vulkan instance: -9" << true;
    QTest::newRow("Vulkan not initialised") << "Failed to create Vulkan instance: -3" << true;
    QTest::newRow("no platform Vulkan") << "Failed to create platform Vulkan instance" << true;
    QTest::newRow("no maker") << "Unable to detect GPU vendor." << true;
    // Everything else is still said.
    QTest::newRow("Vulkan, without a code") << "Failed to create Vulkan instance: " << false;
    QTest::newRow("Vulkan, other words")
        << "Failed to create Vulkan instance: out of memory" << false;
    QTest::newRow("another GL failure") << "QRhiGles2: Failed to build graphics pipeline" << false;
    QTest::newRow("a complaint inside another line")
        << "js: Unable to detect GPU vendor. (page)" << false;
    QTest::newRow("the engine's own GPU process") << "GPU process isn't usable. Goodbye." << false;
    QTest::newRow("nothing") << "" << false;
}

void TestCompositing::noGpuComplaint() {
    QFETCH(QString, line);
    QFETCH(bool, complaint);
    QCOMPARE(Compositing::IsNoGpuComplaint(line), complaint);
}

QTEST_APPLESS_MAIN(TestCompositing)
#include "tst_compositing.moc"
