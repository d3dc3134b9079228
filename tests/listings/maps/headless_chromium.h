// Map pages in a real browser: copies a page beside the harness page
// (map_harness.html) and has headless Chromium load the harness, which
// reports what the page showed. Chromium comes from PATH.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace parvela::listings::maps::testing {

std::optional<std::filesystem::path> find_chromium();

enum class HarnessMode { check, timing };

// The harness's report on `page` (the page's HTML). In check mode Chromium
// runs on virtual time, so the zoom animations that uncover a clustered
// marker finish at once; timing mode runs on the real clock. Throws
// std::runtime_error when Chromium fails or reports nothing.
nlohmann::json show_in_chromium(const std::filesystem::path& chromium, const std::string& page, HarnessMode mode);

}  // namespace parvela::listings::maps::testing
