// The map pages of the command line: built as the program builds them, from
// the build settings' link addresses and tiles, and written to a file
// instead of being opened.
#pragma once

#include "listings/maps/map_page.h"
#include "listings/maps/map_pages.h"
#include "ui/ui_services.h"

namespace parvela::cli {

listings::maps::MapPages map_pages(UiServices& ui);

}  // namespace parvela::cli
