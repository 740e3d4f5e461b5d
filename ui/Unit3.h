// The program's one window: the configured page in an embedded browser, a status bar, a
// page-load progress bar and a notification-area icon.
#pragma once

#include "platform/forms/Form.h"

class Browser;
class TWebBrowser;
class TStatusBar;
class TProgressBar;
class TTrayIcon;
class TPopupMenu;
class TMenuItem;
class TApplicationEvents;
class TSkinData;

class TForm3 : public TForm {
    Q_OBJECT
  public:
    // Sets `reference` first, then builds the window from its description, its page in
    // `browser`; FormCreate (its OnCreate) runs once it is built (TApplication::CreateForm).
    TForm3(TForm3** reference, Browser& browser);

    TWebBrowser* WebBrowser1 = nullptr;
    TStatusBar* StatusBar1 = nullptr;
    TProgressBar* ProgressBar1 = nullptr;
    TTrayIcon* TrayIcon1 = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* N1 = nullptr;
    TApplicationEvents* ApplicationEvents1 = nullptr;
    TSkinData* SkinData1 = nullptr;

    void FormCreate(QObject* Sender);
    void WebBrowser1ProgressChange(QObject* Sender, int Progress, int ProgressMax);
    void TrayIcon1Click(QObject* Sender);
    void N1Click(QObject* Sender);
    void ApplicationEvents1Minimize(QObject* Sender);
};

extern TForm3* Form3;
