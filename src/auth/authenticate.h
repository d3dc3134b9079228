// The sign-in client: one HTTPS POST of the user ID, the password and the
// client's version; the user record of the reply, or AuthenticationError.
// The reply is bounded: its body to 1 MiB, the whole exchange to a deadline.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "auth/errors.h"
#include "auth/user_record.h"

namespace parvela {

struct AuthSettings {
  std::string endpoint;           // the sign-in endpoint address
  std::string app_version;        // sent as "version"
  std::string installer_address;  // handed to the update flow when the version is rejected
  std::string ca_bundle;          // PEM file of trusted CAs; empty: the platform's store
  std::chrono::milliseconds connect_timeout{std::chrono::seconds(30)};
  std::chrono::milliseconds reply_timeout{std::chrono::seconds(30)};  // each wait for reply data
  // The whole exchange: a service that drips its reply never keeps the window waiting longer.
  std::chrono::milliseconds deadline{std::chrono::seconds(30)};
};

// The update flow of an outdated client: given the installer address, true when
// the installer was downloaded, false when the user declined or the download failed.
using UpdateFlow = std::function<bool(const std::string& installer_address)>;

// Signs in and returns the user record. Throws AuthenticationError with the
// text to show for every expected failure. Runs `show_version_update_dialog`
// when the service rejects the version; that flow may end the program.
UserRecord authenticate_user(const std::string& user_id, const std::string& password, const AuthSettings& settings,
                             const UpdateFlow& show_version_update_dialog);

// The sign-in endpoint, version, installer address and CA bundle of the
// build settings.
AuthSettings configured_auth_settings();

}  // namespace parvela
