// What the program entry does with the user record of a successful sign-in.
#pragma once

#include <functional>
#include <ostream>

#include "auth/authenticate.h"

namespace parvela {

// Writes "로그인 성공: {ID}" ("Unknown" when the record has no "ID"), then
// runs the main program, which returns when its window is gone.
void on_login_success(const UserRecord& user_info, std::ostream& console,
                      const std::function<void(const UserRecord&)>& launch_main_program);

}  // namespace parvela
