// The computer's name and the forward lookup, through the system's resolver
// (on Windows through Windows sockets, which must be started first).
#include "platform/host.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace parvela::platform {
namespace {

TEST(HostTest, TheComputerHasAName) { EXPECT_FALSE(host_name().empty()); }

TEST(HostTest, LoopbackNamesResolveToTheLoopbackAddress) {
  EXPECT_EQ(ipv4_address_of("127.0.0.1"), "127.0.0.1");
  EXPECT_EQ(ipv4_address_of("localhost"), "127.0.0.1");
}

TEST(HostTest, ANameWithoutAnAddressFailsNamingIt) {
  try {
    ipv4_address_of("parvela-no-such-host.invalid");
    FAIL() << "resolved a name of the .invalid domain";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("parvela-no-such-host.invalid"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace parvela::platform
