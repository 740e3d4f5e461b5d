#include "platform/desktop/Compositing.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>

namespace {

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

void Choose() {
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") ||
        qEnvironmentVariableIsSet("QMLSCENE_DEVICE"))
        return;
    if (IsSoftwareRenderer(SharedContextRenderer()))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

} // namespace Compositing
