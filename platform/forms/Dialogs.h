// Modal message boxes. Each box is also written to standard error, so that a run without
// anyone at the screen still tells what happened.
#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

// Shows a box with one OK button and blocks until it is dismissed. No owner gives a box of
// its own on the taskbar.
void MessageBox(QWidget* owner, const QString& text, const QString& caption,
                QMessageBox::Icon icon);
