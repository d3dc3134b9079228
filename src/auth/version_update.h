// The update flow of an outdated client: asks whether to download the newest
// installer, downloads it with a progress window, verifies its Ed25519
// signature and offers to start it, which ends the program.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "http/http_client.h"
#include "ui/ui_services.h"

namespace parvela {

struct VersionUpdateSettings {
  std::string installer_public_key;                             // Ed25519 public key, 64 hex digits
  std::string ca_bundle;                                        // PEM file of trusted CAs; empty: the platform's store
  std::chrono::milliseconds timeout{std::chrono::seconds(60)};  // connecting and each wait for data
  std::filesystem::path home_folder;
  std::filesystem::path working_folder;
  // A large installer may take long on a slow line, so the download has no
  // deadline; one that trickles in slower than this ends instead.
  http::LowSpeedLimit low_speed{1024, std::chrono::seconds(60)};
};

class VersionUpdate {
 public:
  VersionUpdate(UiServices& ui, VersionUpdateSettings settings);

  // The whole flow: true when the user agreed and the download completed,
  // false when the user declined or the download failed. Does not return
  // when the user starts the installer.
  bool show_version_update_dialog(const std::string& installer_address);

  // Downloads the installer, then runs the success question. Throws VersionUpdateError.
  void download_latest_version(const std::string& installer_address);

  // The download folder: "Downloads" in the home folder when something exists
  // there, else the working folder; joined with the file name.
  std::filesystem::path get_download_path(const std::string& file_name) const;

  // Asks whether to start the installer now and starts it after verifying it
  // with the signature that lies beside it, at `installer_address` + ".sig".
  void show_download_success(const std::filesystem::path& file, const std::string& installer_address);

  void show_download_error(const std::string& error_text);

 private:
  // Writes the body to its file in the download folder and returns that file.
  std::filesystem::path download(const std::string& installer_address, ProgressWindow& progress);

  UiServices& ui_;
  VersionUpdateSettings settings_;
};

// The whole part of downloaded / total × 100, computed in floating point;
// `total` is greater than 0.
int whole_percentage(long long downloaded, long long total);

}  // namespace parvela
