// Network lines as written by the user: which texts are lines and what they address.

#include <gtest/gtest.h>

#include "link/net_port.h"

namespace korvan {
namespace {

TEST(NetUrl, ReadsTheFormsOfALine) {
  struct Case {
    const char* url;
    bool rfc2217;
    const char* host;
    int port;
  } cases[] = {
      {"rfc2217://rack-left.lan:2217", true, "rack-left.lan", 2217},
      {"tcp://127.0.0.7:4001", false, "127.0.0.7", 4001},
      {"RFC2217://127.0.0.1:1", true, "127.0.0.1", 1},
      {"rfc2217://[::1]:65535", true, "::1", 65535},
      {"tcp://[::1]:23", false, "::1", 23},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto a = ParseNetUrl(c.url, error);
    ASSERT_TRUE(a) << c.url << ": " << error;
    EXPECT_EQ(a->rfc2217, c.rfc2217) << c.url;
    EXPECT_EQ(a->host, c.host) << c.url;
    EXPECT_EQ(a->port, c.port) << c.url;
    EXPECT_EQ(a->url, c.url);
  }
}

TEST(NetUrl, RefusesWhatIsNoLineWithTheUsageSentence) {
  for (const char* url :
       {"rfc2217://", "tcp://host", "tcp://host:", "tcp://:2217", "tcp://host:0",
        "tcp://host:65536", "tcp://host:99999999", "tcp://host:22x", "tcp://host:-1",
        "rfc2217://::1:2217", "rfc2217://[::1]", "rfc2217://[::1]2217", "rfc2217://[host]:1",
        "tcp://a b:1", "tcp://host:1/path", "telnet://host:23"}) {
    std::string error;
    EXPECT_FALSE(ParseNetUrl(url, error)) << url;
    EXPECT_EQ(error, "'" + std::string(url) +
                         "' is not a network line: write rfc2217://HOST:PORT or "
                         "tcp://HOST:PORT (HOST a name, an IPv4 address or an IPv6 address in "
                         "brackets, PORT 1..65535)")
        << url;
  }
  // Device paths and COM names are not network lines at all.
  for (const char* name : {"/dev/ttyUSB0", "COM3", "rfc2217:/x", ""})
    EXPECT_FALSE(IsNetUrl(name)) << name;
  EXPECT_TRUE(IsNetUrl("tcp://"));
}

}  // namespace
}  // namespace korvan
