// The main program after a successful sign-in: the start-up loader with the
// program's own tasks (the storage manager and the company-folder
// synchronisation, then the listing tables), then the main window, with the
// store and the map pages configured by the build settings. Returns when
// the window is gone.
#pragma once

#include "auth/authenticate.h"
#include "ui/ui_services.h"

namespace parvela {

void launch_main_program(const UserRecord& user_info, UiServices& ui);

}  // namespace parvela
