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

// What the engine says at start when Qt has no GL: the share context it makes for itself
// cannot be created, and its own GL set-up finds none (with a line break after it). Both only
// repeat the choice made.
constexpr QStringView NoGlComplaints[] = {
    u"QXcbIntegration: Cannot create platform OpenGL context, neither GLX nor EGL are enabled",
    u"No suitable graphics backend found",
};
QtMessageHandler forwardedHandler = nullptr;

void LeaveOutNoGlComplaints(QtMsgType type, const QMessageLogContext& context,
                            const QString& message) {
    if (type == QtWarningMsg &&
        std::find(std::begin(NoGlComplaints), std::end(NoGlComplaints),
                  QStringView(message).trimmed()) != std::end(NoGlComplaints))
        return;
    if (forwardedHandler)
        forwardedHandler(type, context, message);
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
    forwardedHandler = qInstallMessageHandler(&LeaveOutNoGlComplaints);
    chosenBeforeApplication = true;
}

void Choose() {
    if (chosenBeforeApplication || qEnvironmentVariableIsSet("QT_QUICK_BACKEND") ||
        qEnvironmentVariableIsSet("QMLSCENE_DEVICE"))
        return;
    if (IsSoftwareRenderer(SharedContextRenderer()))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

} // namespace Compositing
