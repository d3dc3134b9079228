// The main program after a successful sign-in: the start-up loader with the
// program's own tasks (the storage manager and the company-folder
// synchronisation, then the listing tables), then the main window. Returns
// when the window is gone.
#pragma once

#include <string>

#include "auth/authenticate.h"
#include "listings/maps/map_popups.h"
#include "storage/s3_client.h"
#include "ui/ui_services.h"

namespace parvela {

struct ProgramSettings {
  storage::S3Settings store;  // endpoint, bucket, region, CA bundle; the keys come from the user record
  listings::maps::MapLinks links;
  std::string tiles;
};

void launch_main_program(const UserRecord& user_info, UiServices& ui, const ProgramSettings& settings);

}  // namespace parvela
