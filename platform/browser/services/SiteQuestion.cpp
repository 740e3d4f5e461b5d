/*
 * Wraps one message box: the constructor sets icon, title and text, and Ask adds the buttons, runs
 * the box and reports the choice. Ask adds its buttons anew at each call, so an object serves one
 * question.
 */
#include "platform/browser/services/SiteQuestion.h"

#include "platform/browser/logic/BrowserLog.h"
#include "platform/literals/StringLiterals.h"

#include <QPushButton>
#include <QWidget>

SiteQuestion::SiteQuestion(QWidget* owner, const QString& title, const QString& text)
    : box_(owner) {
    box_.setIcon(QMessageBox::Question);
    box_.setWindowTitle(title);
    box_.setTextFormat(Qt::PlainText);
    box_.setText(text);
}

bool SiteQuestion::Ask(const QString& yes, const QString& no) {
    qCInfo(lcBrowser).noquote() << u"[%1] %2"_s.arg(box_.windowTitle(), box_.text());
    QPushButton* yesButton = box_.addButton(yes, QMessageBox::AcceptRole);
    QPushButton* noButton = box_.addButton(no, QMessageBox::RejectRole);
    box_.setDefaultButton(noButton);
    box_.setEscapeButton(noButton);
    box_.exec();
    // Esc counts as a click on `no`, so it gives false.
    return box_.clickedButton() == yesButton;
}
