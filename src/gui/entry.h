// What the program entry does with the user record of a successful sign-in.
#pragma once

#include <ostream>

#include "auth/authenticate.h"

namespace parvela {

// Writes "로그인 성공: {ID}" ("Unknown" when the record has no "ID").
void on_login_success(const UserRecord& user_info, std::ostream& console);

}  // namespace parvela
