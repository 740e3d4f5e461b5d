// What a main form tells the object it is the main form of (the application object), and all
// a form knows of it: the application hands itself over as it takes the form as its main form
// (TCustomForm::BecomeMainForm), so no form reaches for the application.
#pragma once

class TMainFormOwner {
  public:
    // The user closed the main form: the program is to end.
    virtual void MainFormClosed() = 0;
    // The main form is back on screen, not minimised.
    virtual void MainFormRestored() = 0;
    // The window system minimised the main form (it reports this after the fact).
    virtual void MainFormMinimized() = 0;

  protected:
    ~TMainFormOwner() = default;
};
