/*
 * Builds the main window from a JSON description and reacts to its events. The constructor
 * publishes fields and handlers by name, then loads the description that refers to them.
 * FormCreate next opens the settings, sizes and labels the window from them and requests the page
 * last. After that the handlers drive it: load progress moves the bar, minimizing hides the
 * window, a click on the tray icon brings it back, and N1Click ends the program.
 */
#include "ui/Unit3.h"

#include "platform/components/ApplicationEvents.h"
#include "platform/components/ComponentClasses.h"
#include "platform/components/MenuItem.h"
#include "platform/components/ProgressBar.h"
#include "platform/components/StatusBar.h"
#include "platform/components/TrayIcon.h"
#include "platform/components/WebBrowser.h"
#include "platform/core/StrToInt.h"
#include "platform/forms/Application.h"
#include "platform/forms/ComponentFactories.h"
#include "platform/forms/DescriptionReader.h"
#include "platform/literals/StringLiterals.h"
#include "platform/skin/SkinClasses.h"
#include "platform/skin/SkinData.h"
#include "platform/start/StartupTimeline.h"
#include "settings/SettingKeys.h"
#include "ui/OpenSettings.h"

TForm3* Form3 = nullptr;

TForm3::TForm3(TForm3** reference, Browser& browser) {
    *reference = this;
    // Fields and handlers are published before Load at the end, since the description can only be
    // tied to names the form already knows.
    PublishField(u"WebBrowser1"_s, FieldOf(WebBrowser1));
    PublishField(u"StatusBar1"_s, FieldOf(StatusBar1));
    PublishField(u"ProgressBar1"_s, FieldOf(ProgressBar1));
    PublishField(u"TrayIcon1"_s, FieldOf(TrayIcon1));
    PublishField(u"PopupMenu1"_s, FieldOf(PopupMenu1));
    PublishField(u"N1"_s, FieldOf(N1));
    PublishField(u"ApplicationEvents1"_s, FieldOf(ApplicationEvents1));
    PublishField(u"SkinData1"_s, FieldOf(SkinData1));
    PublishHandler(u"FormCreate"_s, TNotifyEvent([this](QObject* s) { FormCreate(s); }));
    PublishHandler(u"WebBrowser1ProgressChange"_s,
                   TProgressChangeEvent([this](QObject* s, int progress, int progressMax) {
                       WebBrowser1ProgressChange(s, progress, progressMax);
                   }));
    PublishHandler(u"TrayIcon1Click"_s, TNotifyEvent([this](QObject* s) { TrayIcon1Click(s); }));
    PublishHandler(u"N1Click"_s, TNotifyEvent([this](QObject* s) { N1Click(s); }));
    PublishHandler(u"ApplicationEvents1Minimize"_s,
                   TNotifyEvent([this](QObject* s) { ApplicationEvents1Minimize(s); }));
    // The component classes the description names, made with the browser they show.
    ComponentFactories classes;
    AddComponentClasses(classes, &browser);
    AddSkinClasses(classes);
    DescriptionReader(*this, classes).Load(QStringLiteral(":/ui/Unit3.json"));
}

void TForm3::FormCreate(QObject*) {
    StartupTimeline::Mark("window built");
    OpenSettings();
    SetCaption(ReadSetting(WindowKey::Title));
    // The browser is sized from the same settings as the form, but offset: 800 by 600 gives a
    // browser of 812 by 580 in a form of 800 by 600.
    WebBrowser1->SetWidth(StrToInt(ReadSetting(WindowKey::Width)) + 12);
    WebBrowser1->SetHeight(StrToInt(ReadSetting(WindowKey::Height)) - 20);
    SetWidth(StrToInt(ReadSetting(WindowKey::Width)));
    SetHeight(StrToInt(ReadSetting(WindowKey::Height)));
    StatusBar1->SetPanelText(0, ReadSetting(WindowKey::Panel1));
    StatusBar1->SetPanelText(1, ReadSetting(WindowKey::Panel2));
    // Panel indexes start at 0, so Panel4 goes to index 3; index 2 is not set here.
    StatusBar1->SetPanelText(3, ReadSetting(WindowKey::Panel4));
    StartupTimeline::Mark("settings applied");
    WebBrowser1->Navigate(ReadSetting(WindowKey::Address));
    StartupTimeline::Mark("page requested");
}

void TForm3::WebBrowser1ProgressChange(QObject*, int Progress, int ProgressMax) {
    ProgressBar1->SetMin(0);
    ProgressBar1->SetMax(ProgressMax);
    // Both ends count as in range: 0 and 100 of 100 move the bar, while -1 or 101 hides it. No
    // handler here shows it again, so later progress moves a hidden bar.
    if (Progress >= 0 && Progress <= ProgressMax) {
        ProgressBar1->SetPosition(Progress);
        Application->ProcessMessages();
    } else {
        ProgressBar1->SetVisible(false);
    }
}

void TForm3::TrayIcon1Click(QObject*) {
    Form3->SetWindowState(wsNormal);
    Form3->Show();
}

void TForm3::N1Click(QObject*) {
    // The tray icon is taken down before the application is asked to end.
    TrayIcon1->BeginDestroy();
    Application->Terminate();
}

void TForm3::ApplicationEvents1Minimize(QObject*) {
    Form3->Hide();
}
