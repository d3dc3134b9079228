/*
 * Decides a sign-in in a fixed order: body shape, client version, user ID, password, then the
 * day's limit; the first check that fails sets the reply. The constructor checks the user entries
 * up front, so sign_in reads their fields without checking again. users_ and minimum_version_ stay
 * as constructed, while sign_ins_ changes with requests and is guarded by mutex_. With a counts
 * file, read_counts fills sign_ins_ once at construction and write_counts saves it after each
 * counted sign-in.
 */
#include "sign_in_service.h"

#include <charconv>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <utility>

#include "file_bytes.h"
#include "password_hash.h"
#include "platform/platform.h"

namespace parvela::devserver {
namespace {

using nlohmann::json;

// "1.10" is newer than "1.8"; missing trailing parts count as 0.
std::optional<std::vector<long>> parse_version(std::string_view text) {
  std::vector<long> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = std::min(text.find('.', start), text.size());
    long part = 0;
    const auto [stop, error] = std::from_chars(text.data() + start, text.data() + end, part);
    // Refuses empty parts and leftovers, so "", "1.", "1..2" and "1.8b" are no versions, nor is a
    // part too large for a long.
    if (end == start || error != std::errc() || stop != text.data() + end) return std::nullopt;
    parts.push_back(part);
    if (end == text.size()) return parts;
    start = end + 1;
  }
}

// Takes copies because it pads them. Unpadded, "2" would count as older than "2.0", since a vector
// that is the beginning of a longer one compares as less.
bool older_than(std::vector<long> version, std::vector<long> minimum) {
  const std::size_t length = std::max(version.size(), minimum.size());
  version.resize(length, 0);
  minimum.resize(length, 0);
  return version < minimum;
}

SignInReply message(int status, const char* text) { return {status, json{{"message", text}}}; }

// contains must come first: operator[] on a const json may not be given a missing key.
bool is_text(const json& object, const char* key) { return object.contains(key) && object[key].is_string(); }

// A daily_limit of 0 passes and refuses every sign-in of that user.
void check_entry(const json& entry) {
  if (!entry.is_object() || !is_text(entry, "ID") || !is_text(entry, "password_hash") ||
      !entry.contains("daily_limit") || !entry["daily_limit"].is_number_integer() ||
      entry["daily_limit"].get<long>() < 0) {
    throw std::invalid_argument("a user entry needs text \"ID\", \"password_hash\" and a whole \"daily_limit\" >= 0");
  }
}

}  // namespace

SignInService::SignInService(const json& users, std::string minimum_version, std::filesystem::path counts_file,
                             std::ostream& console)
    : SignInService(users, std::move(minimum_version)) {
  counts_file_ = std::move(counts_file);
  console_ = &console;
  // Comes last because it needs the path, the console and the users_ filled by the other
  // constructor. The console is kept by address, so it must outlive the service.
  read_counts();
}

SignInService::SignInService(const json& users, std::string minimum_version) {
  std::optional<std::vector<long>> minimum = parse_version(minimum_version);
  if (!minimum) throw std::invalid_argument("minimum version is not dotted numbers: " + minimum_version);
  minimum_version_ = std::move(*minimum);
  if (!users.is_array()) throw std::invalid_argument("the users file holds no JSON array");
  for (const json& entry : users) {
    check_entry(entry);
    const std::string id = entry["ID"].get<std::string>();
    if (!users_.emplace(id, entry).second) throw std::invalid_argument("user ID listed twice: " + id);
  }
}

SignInReply SignInService::sign_in(std::string_view request_body, int day) {
  // With exceptions turned off, broken JSON gives a discarded value, which is_object refuses
  // below.
  const json request = json::parse(request_body, nullptr, false);
  if (!request.is_object() || !is_text(request, "ID") || !is_text(request, "password") ||
      !is_text(request, "version")) {
    return message(400, "Bad request: expected ID, password and version");
  }
  const std::optional<std::vector<long>> version = parse_version(request["version"].get<std::string>());
  if (!version || older_than(*version, minimum_version_)) {
    return message(403, "Unsupported version: please update");
  }
  const auto user = users_.find(request["ID"].get<std::string>());
  if (user == users_.end()) return message(404, "User not found");
  if (!verify_password(request["password"].get<std::string>(), user->second["password_hash"].get<std::string>())) {
    return message(403, "Wrong password or daily sign-in limit reached");
  }

  // Taken after the slow password check, so that hashing holds up no other request. Held to the
  // end, so that two requests cannot both take the last sign-in or write the counts file at once.
  std::lock_guard lock(mutex_);
  SignInsOnDay& today = sign_ins_[user->first];
  if (today.day != day) today = {day, 0};
  // With a daily_limit of 3, the counts 0, 1 and 2 pass and the fourth sign-in is refused.
  if (today.count >= user->second["daily_limit"].get<long>()) {
    return message(403, "Wrong password or daily sign-in limit reached");
  }
  ++today.count;
  if (!counts_file_.empty()) write_counts();
  // A copy, so that erasing the hash leaves the entry in users_ whole for the next sign-in.
  json record = user->second;
  record.erase("password_hash");
  return {200, std::move(record)};
}

void SignInService::read_counts() {
  std::error_code absent;
  if (!std::filesystem::exists(counts_file_, absent)) return;  // none kept yet
  json counts;
  try {
    counts = json::parse(read_file_bytes(counts_file_), nullptr, false);
  } catch (const std::exception&) {
    counts = json();  // a folder, or a file that cannot be read
  }
  if (!counts.is_object()) {
    *console_ << "The sign-in counts in " << platform::path_utf8(counts_file_) << " cannot be read; they start at 0"
              << std::endl;
    return;
  }
  for (const auto& [id, kept] : counts.items()) {
    // Entries skipped here also leave the file at the next write_counts. Counts of an earlier day
    // are loaded, and sign_in resets them.
    if (!users_.contains(id) || !kept.is_object() || !kept.contains("day") || !kept["day"].is_number_integer() ||
        !kept.contains("count") || !kept["count"].is_number_integer())
      continue;
    sign_ins_[id] = {kept["day"].get<int>(), kept["count"].get<long>()};
  }
}

// Written beside the file and renamed over it, so that a service ended
// while it writes leaves the earlier counts.
void SignInService::write_counts() const {
  json counts = json::object();
  for (const auto& [id, on_day] : sign_ins_) counts[id] = {{"day", on_day.day}, {"count", on_day.count}};
  std::filesystem::path written = counts_file_;
  // Appends to the whole name, "counts.json" becoming "counts.json.new", so both files share a
  // folder.
  written += ".new";
  {
    // The enclosing block closes the stream before the rename.
    std::ofstream out(written, std::ios::binary | std::ios::trunc);
    out << counts.dump(2) << '\n';
    if (!out) {
      *console_ << "Cannot keep the sign-in counts in " << platform::path_utf8(counts_file_) << std::endl;
      return;
    }
  }
  std::error_code error;
  std::filesystem::rename(written, counts_file_, error);
  if (error) {
    *console_ << "Cannot keep the sign-in counts in " << platform::path_utf8(counts_file_) << ": " << error.message()
              << std::endl;
  }
}

}  // namespace parvela::devserver
