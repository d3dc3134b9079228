// What the sign-in endpoint decides, apart from HTTP: checks the request
// body, the client's version, the user ID, the password and the user's
// sign-ins that day, and answers with a status and a JSON body.
//
// A user entry (one element of the users file's JSON array) holds "ID",
// "password_hash" (see password_hash.h), "daily_limit" (successful sign-ins
// per local day) and whatever else the user record carries ("COMPANY",
// "ACCESS_KEY", "SECRET_KEY", ...). The record answered is the entry without
// its password hash.
//
// The day's sign-in counts live in memory, or in a counts file that a later
// service on the same file goes on from: {"broker2": {"day": 20261220,
// "count": 3}, ...}, rewritten whole after each counted sign-in. A counts
// file that is missing or cannot be read starts every count at 0.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace parvela::devserver {

struct SignInReply {
  int status;
  nlohmann::json body;
};

class SignInService {
 public:
  // Throws std::invalid_argument for a malformed entry, a repeated ID or a
  // minimum version that is not dotted numbers. With a counts file, a file
  // that cannot be read or written is said on `console` and the counts go
  // on in memory.
  SignInService(const nlohmann::json& users, std::string minimum_version);
  SignInService(const nlohmann::json& users, std::string minimum_version, std::filesystem::path counts_file,
                std::ostream& console);

  // `day` names the caller's local calendar day (e.g. 20261220); the count of
  // sign-ins starts again whenever it changes. Safe to call from any thread.
  SignInReply sign_in(std::string_view request_body, int day);

 private:
  struct SignInsOnDay {
    int day = 0;
    long count = 0;
  };

  void read_counts();
  void write_counts() const;

  std::filesystem::path counts_file_;
  std::ostream* console_ = nullptr;
  std::vector<long> minimum_version_;
  std::map<std::string, nlohmann::json, std::less<>> users_;
  std::mutex mutex_;
  std::map<std::string, SignInsOnDay, std::less<>> sign_ins_;
};

}  // namespace parvela::devserver
