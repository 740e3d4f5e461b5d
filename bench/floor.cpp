// The floor of the start-up benchmark: one QWebEngineView on a page, nothing else. With
// CORVELLA_TIMELINE set it marks the same steps as the program (bench/timeline). With
// CORVELLA_FLOOR_PROFILE=DIR its page keeps its storage in DIR, as the program's does (a
// named profile), instead of the engine's default profile, which keeps nothing.
#include "platform/literals/StringLiterals.h"
#include "platform/start/StartupTimeline.h"

#include <QApplication>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    StartupTimeline::Mark("application object");
    QWebEngineView view;
    view.resize(850, 560);
    if (const QString storage = qEnvironmentVariable("CORVELLA_FLOOR_PROFILE");
        !storage.isEmpty()) {
        auto* profile = new QWebEngineProfile(u"floor"_s, &view);
        profile->setPersistentStoragePath(storage);
        profile->setCachePath(storage + u"/cache"_s);
        view.setPage(new QWebEnginePage(profile, &view));
    }
    StartupTimeline::Mark("browser made");
    view.setUrl(QUrl(QString::fromLocal8Bit(argv[argc - 1])));
    StartupTimeline::Mark("page requested");
    view.show();
    StartupTimeline::Mark("window shown");
    return app.exec();
}
