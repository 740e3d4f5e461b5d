// A stand-in for a file manager in drag-and-drop tests: a small window titled "Drag source";
// a press of the mouse in it starts dragging what the one argument names (a file's path or a
// web address) as a list of addresses, as file managers and browsers offer it. When the drag
// ends it prints what the target did with it ("copy", "link", "move" or "none") and ends.
#include "platform/literals/StringLiterals.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>
#include <cstdio>

namespace {

class Source : public QWidget {
  public:
    explicit Source(QUrl url) : url_(std::move(url)) {
        setWindowTitle(u"Drag source"_s);
        resize(120, 120);
    }

  protected:
    void mousePressEvent(QMouseEvent*) override {
        auto* data = new QMimeData;
        data->setUrls({url_});
        QDrag drag(this);
        drag.setMimeData(data);
        const Qt::DropAction done =
            drag.exec(Qt::CopyAction | Qt::LinkAction | Qt::MoveAction, Qt::CopyAction);
        std::printf("%s\n", done == Qt::CopyAction   ? "copy"
                            : done == Qt::LinkAction ? "link"
                            : done == Qt::MoveAction ? "move"
                                                     : "none");
        std::fflush(stdout);
        QApplication::quit();
    }

  private:
    QUrl url_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: corvella-drag-source PATH-OR-ADDRESS\n");
        return 2;
    }
    const QString what = QString::fromLocal8Bit(argv[1]);
    Source source(what.startsWith(u'/') ? QUrl::fromLocalFile(what) : QUrl(what));
    source.show();
    return QApplication::exec();
}
