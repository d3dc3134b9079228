/*
 * Writes the files a sign-in service needs and builds configurations that point to them. The first
 * call that needs the files creates them in a function-local static; later calls share the same
 * set, so the configurations differ only in what a test changes afterwards.
 */
#include "local_service.h"

#include <random>

#include <nlohmann/json.hpp>

#include "password_hash.h"

namespace parvela::testing {
namespace {

// The order of the members matters: folder must exist before pki, users and installer take their
// paths from it.
struct LocalFiles {
  TempFolder folder;
  TestPki pki = make_test_pki(folder.path());
  std::filesystem::path users = folder.path() / "users.json";
  std::filesystem::path installer = folder.path() / "installer.exe";

  LocalFiles() {
    const nlohmann::json users_array = nlohmann::json::array({{
        {"ID", test_user_id},
        {"password_hash", devserver::hash_password(test_password, 1)},
        {"daily_limit", 1000},
        {"COMPANY", "한빛부동산"},
        {"ACCESS_KEY", "AKIDTEST"},
        {"SECRET_KEY", "secret-key-value"},
    }});
    write_file(users, users_array.dump());
    write_file(installer, installer_bytes());
  }
};

const LocalFiles& local_files() {
  static const LocalFiles files;
  return files;
}

}  // namespace

const TestPki& local_pki() { return local_files().pki; }

const std::string& installer_bytes() {
  static const std::string bytes = [] {
    // The fixed seed gives the same bytes in each run, since the standard defines this generator's
    // output exactly.
    std::mt19937 generator(20261220);
    std::string text(100000, '\0');
    for (char& byte : text) byte = static_cast<char>(generator());
    return text;
  }();
  return bytes;
}

devserver::DevServerConfig local_service_config() {
  const LocalFiles& files = local_files();
  devserver::DevServerConfig config;
  config.cert_file = files.pki.server_cert;
  config.key_file = files.pki.server_key;
  config.users_file = files.users;
  config.installer_file = files.installer;
  config.signing_key_file = files.pki.signing_key;
  return config;
}

}  // namespace parvela::testing
