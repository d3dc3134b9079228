#include "gui/entry.h"

namespace parvela {
namespace {

// A text ID is written as it is; any other JSON value as JSON.
std::string user_id_of(const UserRecord& user_info) {
  if (!user_info.is_object() || !user_info.contains("ID")) return "Unknown";
  const UserRecord& id = user_info["ID"];
  return id.is_string() ? id.get<std::string>() : id.dump();
}

}  // namespace

void on_login_success(const UserRecord& user_info, std::ostream& console,
                      const std::function<void(const UserRecord&)>& launch_main_program) {
  console << "로그인 성공: " << user_id_of(user_info) << std::endl;
  launch_main_program(user_info);
}

}  // namespace parvela
