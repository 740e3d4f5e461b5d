// Corvella: one configured web page in a window of its own.

#include "platform/browser/Browser.h"
#include "platform/browser/EngineArguments.h"
#include "platform/core/Logging.h"
#include "platform/forms/Application.h"
#include "platform/forms/ErrorBox.h"
#include "platform/forms/HandOver.h"
#include "ui/Unit3.h"

#include <memory>

int main(int argc, char** argv) {
    // The program's reports, from the first on (the hand-over's come before the application).
    Logging::Install();
    // Started again while it runs: the running program brings its window back instead. Asked
    // first, so that a second start connects to nothing and loads nothing more.
    HandOver handOver;
    if (const auto handedOver = handOver.ToRunningProgram())
        return *handedOver;
    // The engine's switches the deployment asks for (its proxy), after the user's.
    EngineArguments arguments(argc, argv);
    TApplication application(arguments.Count(), arguments.Values());
    Application->Initialize();
    handOver.AnswerLaterStarts(application);
    Application->MainFormOnTaskBar = true;
    Application->Title = QStringLiteral("Corvella");
    try {
        // The browser every page of the run shares. It goes after the window and every page,
        // before the application object.
        auto browser = std::make_unique<Browser>(arguments.Proxy());
        Application->CreateForm(&Form3, *browser);
        Application->KeepUntilEnd(std::move(browser));
    } catch (const std::exception& e) {
        ShowLastResortError(e);
        return 1;
    }
    return Application->Run();
}
