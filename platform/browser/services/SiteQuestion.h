// A question the program puts to the user about what a site asks for (a permission, the links
// it would handle): its text plain, since the names in it are the page's to choose; logged as
// the user sees it; the refusing answer the default, and Esc's.
#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

class SiteQuestion {
  public:
    SiteQuestion(QWidget* owner, const QString& title, const QString& text);
    // The box, for what a question adds (an informative text, a check box) before Ask.
    QMessageBox& Box() { return box_; }
    // Shows the box with the two answers; whether the user chose `yes`.
    bool Ask(const QString& yes, const QString& no);

  private:
    QMessageBox box_;
};
