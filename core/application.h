#pragma once
// The main program's application object: a handler's error goes to the text log (and to the
// operator, through runHandler), and whatever a handler lets out ends the program through
// FatalError.
//
//     int main(int argc, char **argv) { varto::VartoApplication app(argc, argv); ... }

#include "platform/ui/application.h"

namespace varto {

// Joins the handler wrapper to the text log and the application's last resort to FatalError.
// The application object does it itself; tests call it on their own application.
void ApplicationHooksInstall();

class VartoApplication : public platform::ui::Application {
public:
    VartoApplication(int &argc, char **argv);
};

}  // namespace varto
