#include "platform/browser/page/PagePrinter.h"

#include "platform/browser/logic/SavedFiles.h"
#include "platform/literals/StringLiterals.h"

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// A file name made of the page's title (or host), without characters file systems refuse.
QString PdfName(const QWebEngineView* view) {
    QString name = view->title().trimmed();
    if (name.isEmpty())
        name = view->url().host();
    name.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]")), u"_"_s);
    return (name.isEmpty() ? u"page"_s : name.left(100)) + u".pdf"_s;
}

} // namespace

namespace {
bool allowed = true;
} // namespace

void PagePrinter::SetAllowed(bool allowedHere) {
    allowed = allowedHere;
}

void PagePrinter::Print(QWebEngineView* view) {
    if (!allowed) {
        QMessageBox::information(
            view->window(), QCoreApplication::translate("PagePrinter", "Print"),
            QCoreApplication::translate("PagePrinter", "Your organisation does not let this "
                                                       "application print."));
        return;
    }
    if (view->property("printing").toBool())
        return;
    auto* printer = new QPrinter(QPrinter::HighResolution);
    printer->setDocName(view->title());
    if (printer->outputFormat() == QPrinter::PdfFormat || printer->printerName().isEmpty())
        printer->setOutputFileName(QDir(SavedFiles::Folder()).filePath(PdfName(view)));
    QPrintDialog dialog(printer, view->window());
    dialog.setWindowTitle(QCoreApplication::translate("PagePrinter", "Print"));
    if (dialog.exec() != QDialog::Accepted) {
        delete printer;
        return;
    }
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty()) {
        // A PDF file is written by the engine itself: text stays text, links stay links.
        view->page()->printToPdf(printer->outputFileName(), printer->pageLayout(),
                                 printer->pageRanges());
        delete printer;
        return;
    }
    view->setProperty("printing", true);
    // The page is printed in the background; the printer lives until it is done.
    QObject::connect(
        view, &QWebEngineView::printFinished, view,
        [view, printer](bool) {
            view->setProperty("printing", false);
            delete printer;
        },
        Qt::SingleShotConnection);
    view->print(printer);
}
