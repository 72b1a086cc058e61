// The remote control against a stand-alone editor on a manual clock, over real UDP on loopback:
// the address space, refusals, malformed packets, floods, subscriptions and the allow-list.

#include "remote/osc_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/manual_scheduler.h"
#include "editor/editor.h"
#include "model/control_ids.h"
#include "model/scales.h"
#include "osc_client.h"
#include "remote/osc_packet.h"
#include "support/fake_ui.h"

namespace korvan::test {
namespace {

using remote::Float;
using remote::Int;
using remote::OscMessage;
using remote::Str;

constexpr uint32_t kOtherHost = 0x7F000002;  // 127.0.0.2 plays a machine on the network

// Each test gets a fresh editor on a manual clock and a server on a free loopback port. No watcher
// is given, so packets are read only when Pump calls ReadPending.
class OscServerTest : public ::testing::Test {
 protected:
  void SetUp() override { Start({}); }
  void Start(const std::vector<remote::Network>& allow) {
    std::string error;
    ASSERT_TRUE(server.Start({remote::kLoopback, 0}, allow, error)) << error;
  }
  // Sends m and lets the server take it; returns the replies.
  std::vector<OscMessage> Ask(OscClient& c, const OscMessage& m) {
    c.Send(server.Bound(), m);
    Pump();
    return c.Replies();
  }
  std::vector<OscMessage> AskRaw(OscClient& c, std::span<const uint8_t> bytes) {
    c.SendRaw(server.Bound(), bytes);
    Pump();
    return c.Replies();
  }
  // Waits up to 2 s for the datagram to reach the server's socket, and fails the test if none
  // arrives; only then are the pending packets read.
  void Pump() {
    ASSERT_TRUE(WaitReadable(server.Fd()));
    server.ReadPending();
  }
  int V(int modix, int mcix) { return editor.model().Ctrl(modix, mcix).value; }
  // Returns a fixed marker instead of failing, so EXPECT_EQ shows what was expected next to the
  // marker.
  static std::string ErrorOf(const std::vector<OscMessage>& replies) {
    if (replies.size() != 1 || replies[0].path != "/korvan/error" || replies[0].Types() != "s")
      return "<no single error reply>";
    return replies[0].args[0].s;
  }

  FakeUi ui;
  ManualScheduler clock;
  Editor editor{ui, clock};
  std::vector<std::string> log;
  // No socket watcher is passed, and each log line is kept in log for the checks.
  remote::OscServer server{editor, clock, nullptr,
                           [this](const std::string& line) { log.push_back(line); }};
  OscClient client;
};

// Outputs 1..6 are modules 5..10, inputs a..c are modules 1..3 and the sum is module 4. In these
// cases a level step is 150 plus 10 per dB: -6 dB gives 90 and +3 dB gives 180, while -40 dB ends
// at step 0 and 9999 at 300.
TEST_F(OscServerTest, EachEditAddressChangesItsControlAsAUserEdit) {
  const NumberFormat dot;
  struct Case {
    OscMessage m;
    int modix, mcix, expected;
  } cases[] = {
      {{"/korvan/param", {Int(5), Int(mc::Level), Int(100)}}, 5, mc::Level, 100},
      {{"/korvan/param", {Int(6), Int(mc::Level), Int(9999)}}, 6, mc::Level, 300},  // clamped
      {{"/korvan/set",
        {Int(2), Int(mc::Level),
         Str("\xE2\x88\x92"
             "3 dB")}},
       2,
       mc::Level,
       120},
      {{"/korvan/set", {Int(5), Int(mc::EqQ(0)), Str("1,5")}},
       5,
       mc::EqQ(0),
       *QScale::Read("1.5", dot)},
      {{"/korvan/set", {Int(5), Int(mc::EqFreq(0)), Str("250 Hz")}},
       5,
       mc::EqFreq(0),
       *FrequencyScale::Read("250", dot)},
      {{"/korvan/out/3/gain", {Float(-6.0f)}}, 7, mc::Level, 90},
      {{"/korvan/out/6/gain", {Int(3)}}, 10, mc::Level, 180},
      {{"/korvan/in/sum/gain", {Float(2.5f)}}, 4, mc::Level, 175},
      {{"/korvan/in/c/gain", {Float(-40.0f)}}, 3, mc::Level, 0},
      {{"/korvan/out/2/mute", {Int(1)}}, 6, mc::Mute, 1},
      {{"/korvan/in/a/mute", {Int(1)}}, 1, mc::Mute, 1},
      {{"/korvan/in/a/mute", {Int(0)}}, 1, mc::Mute, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m.path + " " + std::to_string(c.modix) + ":" + std::to_string(c.mcix));
    // A user edit sends no reply; an empty reply list means the edit was accepted.
    EXPECT_TRUE(Ask(client, c.m).empty());
    EXPECT_EQ(V(c.modix, c.mcix), c.expected);
    clock.Advance(2000);  // each its own undo step
  }
  // Undo reverts only the last case, the unmute of input a, so its mute is back at 1; redo makes
  // it 0 again.
  EXPECT_TRUE(Ask(client, {"/korvan/undo", {}}).empty());
  EXPECT_EQ(V(1, mc::Mute), 1);
  EXPECT_TRUE(Ask(client, {"/korvan/redo", {}}).empty());
  EXPECT_EQ(V(1, mc::Mute), 0);
  // No message box was opened by any OSC edit.
  EXPECT_TRUE(ui.boxes.empty());
}

// A get is answered to the asking client only, with the module, the control, the step and its
// text: -3.5 dB is step 115, shown as "-3.5 dB". The client that made the edit is not subscribed,
// so it hears nothing.
TEST_F(OscServerTest, GetRepliesWithStepAndTextToTheSendersPort) {
  Ask(client, {"/korvan/out/1/gain", {Float(-3.5f)}});
  OscClient other;
  const auto replies = Ask(other, {"/korvan/get", {Int(5), Int(mc::Level)}});
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].path, "/korvan/param");
  EXPECT_EQ(replies[0].Types(), "iiis");
  EXPECT_EQ(replies[0].args[2].i, 115);
  EXPECT_EQ(replies[0].args[3].s, "-3.5 dB");
  EXPECT_TRUE(client.Replies().empty());
}

// Sets A to +6 dB (step 210), switches to B (a copy at 210) and sets B to 0 dB. It then switches
// back to A, where 210 is kept, and again to B, where 0 dB is kept.
TEST_F(OscServerTest, ABAndRecallAreTheWindowsOwnAndAskNothing) {
  Ask(client, {"/korvan/out/1/gain", {Float(6.0f)}});
  EXPECT_TRUE(Ask(client, {"/korvan/ab", {}}).empty());  // B starts as a copy of A
  Ask(client, {"/korvan/out/1/gain", {Float(0.0f)}});
  EXPECT_TRUE(Ask(client, {"/korvan/ab", {}}).empty());
  EXPECT_EQ(V(5, mc::Level), 210);
  EXPECT_TRUE(Ask(client, {"/korvan/ab", {}}).empty());
  EXPECT_EQ(V(5, mc::Level), mc::kZeroDbGain);

  // The set is edited: the preset menu would ask; the cue's recall is its own answer.
  const auto& snapshot = editor.presets().At(kInternalBank, 0);
  // Recall "internal" 1 is preset index 0, so this checks that the slot the cue recalls holds a
  // stored set.
  ASSERT_FALSE(snapshot.empty);
  // The set has been edited, yet the recall runs at once and opens no box, and it becomes one undo
  // step named after the preset.
  EXPECT_TRUE(Ask(client, {"/korvan/recall", {Str("internal"), Int(1)}}).empty());
  EXPECT_EQ(editor.presets().CurrentPreset.number, 0);
  EXPECT_EQ(editor.presets().Image(), snapshot.image);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(editor.UndoCaption(), "Undo Recall Internal 1");
}

// Each refusal is a single /korvan/error reply with a sentence. Afterwards the parameter image is
// unchanged and there is nothing to undo. Only outputs 1..6 and inputs a..c are addressable, and
// control 0:5 can be changed only in the window.
TEST_F(OscServerTest, RefusalsReplyWithASentenceAndChangeNothing) {
  struct Case {
    OscMessage m;
    std::string sentence;
  } cases[] = {
      {{"/korvan/firmware", {Str("x.bin")}}, "Unknown address /korvan/firmware."},
      {{"/korvan/out/7/gain", {Float(1)}}, "Unknown address /korvan/out/7/gain."},
      {{"/korvan/in/d/mute", {Int(1)}}, "Unknown address /korvan/in/d/mute."},
      {{"/korvan/param", {Int(5), Int(2)}},
       "/korvan/param takes iii (module, control, step), not 'ii'."},
      {{"/korvan/out/1/gain", {Str("loud")}}, "/korvan/out/1/gain takes f (gain in dB), not 's'."},
      {{"/korvan/out/1/mute", {Float(1)}}, "/korvan/out/1/mute takes i (1 muted, 0 not), not 'f'."},
      {{"/korvan/param", {Int(5), Int(999), Int(1)}}, "There is no control 5:999."},
      {{"/korvan/param", {Int(12), Int(2), Int(1)}}, "There is no control 12:2."},
      {{"/korvan/param", {Int(-1), Int(2), Int(1)}}, "There is no control -1:2."},
      {{"/korvan/param", {Int(0), Int(mc::OpMode), Int(0)}},
       "Control 0:5 is changed in the window only: it asks first."},
      {{"/korvan/set", {Int(5), Int(mc::Level), Str("loud")}},
       "\"loud\" is no value of control 5:2."},
      {{"/korvan/recall", {Str("card"), Int(1)}}, "Empty Preset! Nothing to Recall"},
      {{"/korvan/recall", {Str("disk"), Int(1)}},
       "The bank is \"internal\" or \"card\", not \"disk\"."},
      {{"/korvan/recall", {Str("internal"), Int(61)}}, "The preset is 1..60, not 61."},
      {{"/korvan/undo", {}}, "Nothing to undo."},
  };
  const ParameterImage before = editor.presets().Image();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m.path);
    EXPECT_EQ(ErrorOf(Ask(client, c.m)), c.sentence);
  }
  EXPECT_EQ(editor.presets().Image(), before);
  EXPECT_FALSE(editor.history().CanUndo());
  // The refused recall is also written to the server's log.
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
    return l.find("/korvan/recall refused: Empty Preset! Nothing to Recall") != std::string::npos;
  }));
}

TEST_F(OscServerTest, ALockedUnitRefusesWithThePopupsText) {
  // The trailing spaces of the unit name do not appear in the locked sentence below.
  editor.identity().current.name = "STAGE LEFT  ";
  editor.SetLockState(kGlobalLock);
  const std::string locked =
      "STAGE LEFT reports : Cannot change Parameter due to : Parameter is locked";
  const ParameterImage before = editor.presets().Image();
  // Gain, parameter, recall and A/B switching each get the same popup text under a global lock.
  for (const OscMessage& m :
       std::vector<OscMessage>{{"/korvan/out/1/gain", {Float(3)}},
                               {"/korvan/param", {Int(5), Int(mc::Mute), Int(0)}},
                               {"/korvan/recall", {Str("internal"), Int(2)}},
                               {"/korvan/ab", {}}}) {
    SCOPED_TRACE(m.path);
    EXPECT_EQ(ErrorOf(Ask(client, m)), locked);
  }
  EXPECT_EQ(editor.presets().Image(), before);
}

// Lets byte literals be written as plain ints, including 0 and values above 127, without a cast on
// each one.
std::vector<uint8_t> Bytes(std::initializer_list<int> b) {
  std::vector<uint8_t> v;
  for (int x : b) v.push_back(static_cast<uint8_t>(x));
  return v;
}

// Wraps inner in depth bundles. Each bundle adds "#bundle" with its terminator, an 8-byte time tag
// ending in 1 (the OSC "immediately" tag) and a 4-byte big-endian element size. The 24-byte get
// message in one bundle makes 44 bytes, with its size at bytes 16..19.
std::vector<uint8_t> Bundle(int depth, const std::vector<uint8_t>& inner) {
  std::vector<uint8_t> b = inner;
  for (int k = 0; k < depth; ++k) {
    std::vector<uint8_t> outer{'#', 'b', 'u', 'n', 'd', 'l', 'e', 0, 0, 0, 0, 0, 0, 0, 0, 1};
    const auto n = static_cast<uint32_t>(b.size());
    outer.insert(outer.end(), {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
    outer.insert(outer.end(), b.begin(), b.end());
    b = outer;
  }
  return b;
}

TEST_F(OscServerTest, MalformedPacketsAreRefusedAndTheServerGoesOn) {
  const auto get = remote::EncodeMessage({"/korvan/get", {Int(5), Int(mc::Level)}});
  auto cut = get;
  // Dropping the last 4 bytes leaves 20 bytes, so the second int argument is missing.
  cut.resize(cut.size() - 4);  // the last argument missing
  auto badTag = get;
  // The path "/korvan/get" is padded to 12 bytes, so byte 12 is the comma that starts the type
  // tags.
  badTag[12] = 'x';  // ",ii" -> "xii": no type tag string
  std::vector<uint8_t> tooLong(remote::kMaxPacketBytes + 4, 0);
  // Sixteen bytes: the 15 characters and the terminator of the literal. The rest of the packet
  // stays zero.
  std::memcpy(tooLong.data(), "/korvan/get\0,ii", 16);
  auto badSize = Bundle(1, get);
  // Byte 19 is the low byte of the element size, so the element claims 200 bytes where only 24
  // follow.
  badSize[19] = 200;  // the element claims more than the packet holds
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"three bytes", Bytes({'/', 'a', 0})},
      {"no slash", Bytes({'k', 'o', 'r', 0, ',', 0, 0, 0})},
      {"unterminated path", Bytes({'/', 'k', 'o', 'r'})},
      {"argument missing", cut},
      {"no type tags", badTag},
      {"too large", tooLong},
      {"bundle element past the end", badSize},
      {"bundles nested too deep", Bundle(remote::kMaxBundleDepth + 1, get)},
      {"bundle without time tag", Bytes({'#', 'b', 'u', 'n', 'd', 'l', 'e', 0})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto replies = AskRaw(client, c.bytes);
    const std::string e = ErrorOf(replies);
    // Only the start of the sentence is checked, so the rest can name the detail.
    EXPECT_TRUE(e.rfind("Malformed OSC packet", 0) == 0 || e.rfind("OSC packet too large", 0) == 0)
        << e;
  }
  // A well-formed bundle runs its messages in order.
  const auto replies = AskRaw(client, Bundle(2, get));
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].path, "/korvan/param");
}

// Within one second of the manual clock, exactly kMessagesPerSecond gets are answered and the rest
// bring one error in all. The second round passes only if advancing 1000 ms renews the allowance.
TEST_F(OscServerTest, AFloodIsCutAt200AMessagesASecondWithOneErrorASecond) {
  const auto get = remote::EncodeMessage({"/korvan/get", {Int(5), Int(mc::Level)}});
  for (int round = 0; round < 2; ++round) {
    int params = 0, errors = 0;
    // 450 in one second, sent in parts that the socket's buffer holds.
    for (int part = 0; part < 3; ++part) {
      // Each part of 150 packets is read before the next is sent, so the socket buffer never has
      // to hold all 450.
      for (int k = 0; k < 150; ++k) client.SendRaw(server.Bound(), get);
      Pump();
      for (const OscMessage& m : client.Replies()) {
        params += m.path == "/korvan/param";
        errors += m.path == "/korvan/error";
      }
    }
    EXPECT_EQ(params, remote::OscServer::kMessagesPerSecond);
    EXPECT_EQ(errors, 1);
    clock.Advance(1000);
  }
}

// Subscribers hear every change as module:control=step and text, whether a client or the window
// made it. A subscription lasts 10 s from its last renewal, and an unsubscribe ends it at once.
TEST_F(OscServerTest, SubscribersHearEveryChangeUntilTheSubscriptionLapses) {
  OscClient watcher;
  int subscribers = -1;
  server.SetOnSubscribersChanged([&](int n) { subscribers = n; });
  EXPECT_TRUE(Ask(watcher, {"/korvan/subscribe", {}}).empty());
  EXPECT_EQ(subscribers, 1);
  EXPECT_EQ(server.Subscribers(), 1);

  auto changes = [&] {
    std::vector<std::string> out;
    for (const OscMessage& m : watcher.Replies())
      if (m.path == "/korvan/param")
        out.push_back(std::to_string(m.args[0].i) + ":" + std::to_string(m.args[1].i) + "=" +
                      std::to_string(m.args[2].i) + " " + m.args[3].s);
    return out;
  };
  // Another client's edit, and one made in the window.
  Ask(client, {"/korvan/out/2/gain", {Float(-1)}});
  EXPECT_EQ(changes(), std::vector<std::string>{"6:2=140 -1 dB"});
  // An edit made in the window reaches subscribers only after the server's watch period, so the
  // clock is advanced by kWatchMs.
  editor.model().EditValue(editor.model().Ctrl(1, mc::Level), 160);
  clock.Advance(remote::OscServer::kWatchMs);
  EXPECT_EQ(changes(), std::vector<std::string>{"1:2=160 1 dB"});

  // Renewed within 10 s it lasts; not renewed it lapses and nothing more is sent.
  clock.Advance(9000);
  Ask(watcher, {"/korvan/subscribe", {}});
  clock.Advance(9000);
  Ask(client, {"/korvan/out/2/gain", {Float(-2)}});
  EXPECT_EQ(changes(), std::vector<std::string>{"6:2=130 -2 dB"});
  clock.Advance(1000);
  EXPECT_EQ(subscribers, 0);
  Ask(client, {"/korvan/out/2/gain", {Float(-3)}});
  EXPECT_TRUE(changes().empty());

  // Unsubscribing drops the subscriber at once, without waiting for the lapse.
  Ask(watcher, {"/korvan/subscribe", {}});
  Ask(watcher, {"/korvan/unsubscribe", {}});
  EXPECT_EQ(subscribers, 0);
  Ask(client, {"/korvan/out/2/gain", {Float(-4)}});
  EXPECT_TRUE(changes().empty());
}

// Each meters message carries 15 ints built from the status report. Here byte 0 gives args 0 as 5,
// and byte 3 gives args 3 as level 2 and args 9 as 1, while args 10 stays 0.
TEST_F(OscServerTest, MetersGoToSubscribersAtMostTenASecond) {
  OscClient watcher;
  Ask(watcher, {"/korvan/subscribe", {}});
  StatusReport r{};
  r[0] = 5;         // meter A
  r[3] = 0x20 | 2;  // output 1: level 2, limiting
  auto meters = [&] {
    int n = 0;
    for (const OscMessage& m : watcher.Replies())
      if (m.path == "/korvan/meters") {
        EXPECT_EQ(m.Types(), std::string(15, 'i'));
        EXPECT_EQ(m.args[0].i, 5);
        EXPECT_EQ(m.args[3].i, 2);
        EXPECT_EQ(m.args[9].i, 1);
        EXPECT_EQ(m.args[10].i, 0);
        ++n;
      }
    return n;
  };
  // Two reports at the same instant and one 50 ms later give a single message. Only the report at
  // 100 ms brings the next one, so each call to meters() counts 1.
  editor.status().OnStatusReport(r);
  editor.status().OnStatusReport(r);  // the same instant: too soon
  clock.Advance(50);
  editor.status().OnStatusReport(r);
  EXPECT_EQ(meters(), 1);
  clock.Advance(50);
  editor.status().OnStatusReport(r);
  EXPECT_EQ(meters(), 1);
}

// Packets from outside the allowed networks get no reply and change nothing. The two packets from
// the same stranger give only one log line.
TEST_F(OscServerTest, OnlyTheAllowedNetworksAreHeard) {
  OscClient stranger(kOtherHost);
  const OscMessage edit{"/korvan/out/1/gain", {Float(4)}};
  stranger.Send(server.Bound(), edit);
  stranger.Send(server.Bound(), edit);
  Pump();
  EXPECT_TRUE(stranger.Replies(50).empty());
  EXPECT_EQ(V(5, mc::Level), mc::kZeroDbGain);
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& l) {
                            return l.rfind("OSC: refused 127.0.0.2:", 0) == 0 &&
                                   l.ends_with(": not in the allowed networks");
                          }),
            1);

  server.Stop();
  Start({{kOtherHost, 32}});
  OscClient friendHost(kOtherHost);
  OscClient third(0x7F000003);
  EXPECT_TRUE(Ask(friendHost, edit).empty());
  EXPECT_EQ(V(5, mc::Level), 190);
  third.Send(server.Bound(), {"/korvan/get", {Int(5), Int(mc::Level)}});
  Pump();
  EXPECT_TRUE(third.Replies(50).empty());
}

TEST(OscNetworks, ADefaultIsOpenOnlyToThisMachineOrAPrivateAddressesOwnSubnet) {
  using remote::Network;
  auto texts = [](const std::vector<Network>& ns) {
    std::vector<std::string> out;
    for (const Network& n : ns) out.push_back(remote::NetworkText(n));
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(texts(remote::AllowedNetworks(remote::kLoopback, {}, std::nullopt)), V{"127.0.0.1/32"});
  EXPECT_EQ(texts(remote::AllowedNetworks(0x7F000005, {}, 8)), (V{"127.0.0.1/32", "127.0.0.0/8"}));
  EXPECT_EQ(texts(remote::AllowedNetworks(0x7F000005, {}, std::nullopt)),
            (V{"127.0.0.1/32", "127.0.0.0/24"}));
  EXPECT_EQ(texts(remote::AllowedNetworks(0x7F000005, {{0x7F000009, 32}}, 8)),
            (V{"127.0.0.1/32", "127.0.0.9/32"}));
  EXPECT_EQ(texts(remote::AllowedNetworks(0, {}, std::nullopt)), V{"127.0.0.1/32"});

  remote::Network n;
  std::string error;
  EXPECT_TRUE(remote::ParseNetwork("127.1.2.3/16", n, error));
  EXPECT_EQ(remote::NetworkText(n), "127.1.0.0/16");
  for (const char* bad : {"127.0.0.1/33", "127.0.0/8", "127.0.0.1/", "x"})
    EXPECT_FALSE(remote::ParseNetwork(bad, n, error)) << bad;
  remote::Endpoint e;
  EXPECT_TRUE(remote::ParseEndpoint("127.0.0.1:9000", e, error));
  EXPECT_EQ(e, (remote::Endpoint{remote::kLoopback, 9000}));
  // An endpoint needs both an address and a port from 1 to 65535.
  for (const char* bad : {"127.0.0.1", "127.0.0.1:0", "127.0.0.1:70000", ":9000"})
    EXPECT_FALSE(remote::ParseEndpoint(bad, e, error)) << bad;
}

}  // namespace
}  // namespace korvan::test
