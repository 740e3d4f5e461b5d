#include "platform/desktop/Compositing.h"

#include "platform/start/ProcessEnvironment.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <algorithm>

namespace {

// Made before the application object, when the display settled it.
bool chosenBeforeApplication = false;

// What Qt and the engine say at start when there is no GL or Vulkan for them, once the browser
// composites in software: they only repeat the choice made. Qt 6.4's engine cannot make the
// share context it makes for itself, and its own GL set-up finds none (with a line break after
// it). Qt 6.8's engine asks the graphics card's maker at every start whatever the compositing,
// by making a GL and then a Vulkan device through Qt's rendering interface (RHI): each attempt
// that fails says so, and then that the maker is unknown.
constexpr QStringView NoGpuComplaints[] = {
    u"QXcbIntegration: Cannot create platform OpenGL context, neither GLX nor EGL are enabled",
    u"No suitable graphics backend found",
    u"QRhiGles2: Failed to create temporary context",
    u"QXcbIntegration: Cannot create platform offscreen surface, neither GLX nor EGL are enabled",
    u"QRhiGles2: Failed to create context",
    u"Failed to create platform Vulkan instance",
    u"Unable to detect GPU vendor.",
};
// Followed by the Vulkan loader's error code.
constexpr QStringView NoVulkanInstance = u"Failed to create Vulkan instance: ";

QtMessageHandler forwardedHandler = nullptr;
bool leavingOut = false;

void LeaveOutNoGpuComplaints(QtMsgType type, const QMessageLogContext& context,
                             const QString& message) {
    if (type == QtWarningMsg && Compositing::IsNoGpuComplaint(message))
        return;
    if (forwardedHandler)
        forwardedHandler(type, context, message);
}

// From now on, for the rest of the run.
void LeaveOutComplaints() {
    if (leavingOut)
        return;
    forwardedHandler = qInstallMessageHandler(&LeaveOutNoGpuComplaints);
    leavingOut = true;
}

// Whether Qt will try its X11 plugin first: nothing asked for, or "xcb" asked first.
bool X11PluginFirst(const QStringList& arguments) {
    for (const QString& argument : arguments)
        if (argument == u"-platform" || argument == u"--platform")
            return false;
    const QString asked = qEnvironmentVariable("QT_QPA_PLATFORM");
    return asked.isEmpty() || asked.section(u';', 0, 0).section(u':', 0, 0) == u"xcb";
}

// The renderer of the GL context the browser would share; empty when there is none.
QString SharedContextRenderer() {
    QOpenGLContext* context = QOpenGLContext::globalShareContext();
    if (!context || !context->isValid())
        return {};
    QOffscreenSurface surface;
    surface.setFormat(context->format());
    surface.create();
    if (!surface.isValid() || !context->makeCurrent(&surface))
        return {};
    const auto* name =
        reinterpret_cast<const char*>(context->functions()->glGetString(GL_RENDERER));
    const QString renderer = name ? QString::fromLatin1(name) : QString();
    context->doneCurrent();
    return renderer;
}

} // namespace

namespace Compositing {

bool IsSoftwareRenderer(const QString& renderer) {
    const QString name = renderer.trimmed();
    if (name.isEmpty())
        return true;
    // Mesa's CPU drivers: llvmpipe, softpipe, the classic swrast ("Software Rasterizer"),
    // and OpenSWR ("SWR (LLVM ...)").
    for (const char* cpu : {"llvmpipe", "softpipe", "software rasterizer", "swrast"})
        if (name.contains(QLatin1String(cpu), Qt::CaseInsensitive))
            return true;
    return name.startsWith(u"SWR ") || name == u"SWR";
}

bool IsNoGpuComplaint(const QString& message) {
    const QStringView line = QStringView(message).trimmed();
    if (std::find(std::begin(NoGpuComplaints), std::end(NoGpuComplaints), line) !=
        std::end(NoGpuComplaints))
        return true;
    if (!line.startsWith(NoVulkanInstance))
        return false;
    bool number = false;
    (void)line.sliced(NoVulkanInstance.size()).toInt(&number);
    return number;
}

void ChooseBeforeApplication(const QStringList& arguments) {
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") ||
        qEnvironmentVariableIsSet("QMLSCENE_DEVICE") ||
        qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION") ||
        !qEnvironmentVariableIsEmpty("LD_PRELOAD") || !X11PluginFirst(arguments))
        return;
    // Mesa's two generations of direct rendering, and the vendor driver's own.
    const auto offered = OfferedByDisplay(
        {QStringLiteral("DRI3"), QStringLiteral("DRI2"), QStringLiteral("NV-GLX")});
    if (!offered || !offered->isEmpty())
        return;
    ProcessEnvironment::Set("QT_XCB_GL_INTEGRATION", "none");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    LeaveOutComplaints();
    chosenBeforeApplication = true;
}

void Choose() {
    if (chosenBeforeApplication || qEnvironmentVariableIsSet("QT_QUICK_BACKEND") ||
        qEnvironmentVariableIsSet("QMLSCENE_DEVICE"))
        return;
    if (IsSoftwareRenderer(SharedContextRenderer())) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        // A CPU rasteriser's GL tells the engine no maker either, and it then tries Vulkan.
        LeaveOutComplaints();
    }
}

} // namespace Compositing
