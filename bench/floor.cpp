// The floor of the start-up benchmark: one QWebEngineView on a page, nothing else. With
// CORVELLA_TIMELINE set it marks the same steps as the program (bench/timeline).
#include "platform/start/StartupTimeline.h"

#include <QApplication>
#include <QUrl>
#include <QWebEngineView>

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    StartupTimeline::Mark("application object");
    QWebEngineView view;
    view.resize(850, 560);
    StartupTimeline::Mark("browser made");
    view.setUrl(QUrl(QString::fromLocal8Bit(argv[argc - 1])));
    StartupTimeline::Mark("page requested");
    view.show();
    StartupTimeline::Mark("window shown");
    return app.exec();
}
