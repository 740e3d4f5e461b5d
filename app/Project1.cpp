// Corvella: one configured web page in a window of its own.

#include "platform/browser/Browser.h"
#include "platform/forms/Application.h"
#include "platform/forms/ErrorBox.h"
#include "platform/forms/HandOver.h"
#include "ui/Unit3.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    Application->Initialize();
    // Started again while it runs: the running program brings its window back instead.
    if (const auto handedOver = HandOverToRunningProgram(application))
        return *handedOver;
    Application->MainFormOnTaskBar = true;
    Application->Title = QStringLiteral("Corvella");
    try {
        // The browser every page of the run shares. It goes with the application object,
        // after the window and every page.
        auto* browser = new Browser(QCoreApplication::instance());
        Application->CreateForm(&Form3, *browser);
    } catch (const std::exception& e) {
        ShowLastResortError(e);
        return 1;
    }
    return Application->Run();
}
