// What the application object needs of its main form, and nothing more: the application
// knows forms only through this, so forms can use the application without a circle.
#pragma once

#include "platform/forms/WindowState.h"

class QWidget;

class TCustomForm {
  public:
    virtual ~TCustomForm() = default;
    // The form's own window.
    virtual QWidget* Window() = 0;
    // The first show, as the application's start-up show command asks.
    virtual void ShowAtStart(TWindowState state) = 0;
};
