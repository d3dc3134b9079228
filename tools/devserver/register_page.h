// The sign-up page the login window opens in the browser. Accounts are made
// by each company's administrator, so the page explains that and its form
// only collects a request; it creates nothing.
#pragma once

#include <string_view>

namespace parvela::devserver {

extern const std::string_view register_page_html;

}  // namespace parvela::devserver
