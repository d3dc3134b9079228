// The local sign-in service as the client tests meet it: a throwaway PKI, one
// user and an installer, written once per test program into a temporary
// folder, and DevServer configurations built from them.
#pragma once

#include <filesystem>
#include <string>

#include "dev_server.h"
#include "support/temp_folder.h"
#include "support/test_files.h"
#include "support/test_pki.h"

namespace parvela::testing {

inline constexpr char test_user_id[] = "kim";
inline constexpr char test_password[] = "s3cret pw";
inline constexpr char installer_path[] = "/static/downloads/Parvela_v1.0.0_setup.exe";

const TestPki& local_pki();

// The installer the service hands out: 100,000 bytes, not a whole number of
// 8,192-byte pieces, no two neighbouring pieces alike.
const std::string& installer_bytes();

// The service with the test user (whose record also holds "COMPANY",
// "ACCESS_KEY" and "SECRET_KEY"), the installer and the signing key.
devserver::DevServerConfig local_service_config();

}  // namespace parvela::testing
