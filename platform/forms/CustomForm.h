// What the application object needs of its main form, and nothing more: the application
// knows forms only through this, and a form knows the application only as its
// TMainFormOwner, handed to it here, so neither reaches for the other.
#pragma once

#include "platform/forms/WindowState.h"

class QWidget;
class TMainFormOwner;

class TCustomForm {
  public:
    virtual ~TCustomForm() = default;
    // The form's own window.
    virtual QWidget* Window() = 0;
    // The form is now `owner`'s main form: it reports its close, restore and minimise there.
    virtual void BecomeMainForm(TMainFormOwner& owner) = 0;
    // The first show, as the application's start-up show command asks.
    virtual void ShowAtStart(TWindowState state) = 0;
};
