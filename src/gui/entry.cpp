/*
 * Reports the sign-in on the console, flushed by std::endl before the main program takes over the
 * call.
 */
#include "gui/entry.h"

namespace parvela {

void on_login_success(const UserRecord& user_info, std::ostream& console,
                      const std::function<void(const UserRecord&)>& launch_main_program) {
  console << "로그인 성공: " << user_info.id.value_or("Unknown") << std::endl;
  launch_main_program(user_info);
}

}  // namespace parvela
