/*
 * Drives the connect dialog's unit discovery through LinkTest's fake ports, UI and clock. A test
 * opens a port with Search, feeds identity or echoed search messages through Receive, and advances
 * the clock by Discovery::kSearchTimeoutMs to end the search. It then checks the found list, the
 * current identity record, the dialog's view flags, the log and the bytes written to the port.
 * Other tests cover restoring and saving the last used unit, Retry and Abort answers to the
 * failure box, renaming and renumbering, choosing a port, the version text and the INI file round
 * trip.
 */
#include "link/discovery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ini_settings.h"
#include "core/map_settings.h"
#include "link/sysex.h"
#include "support/link_fixture.h"
#include "support/temp_dir.h"

namespace korvan::test {
namespace {

using Bytes = std::vector<uint8_t>;

// Both accessors return editor state by reference, so a read after a call sees that call's
// effects.
class DiscoveryTest : public LinkTest {
 protected:
  Discovery& d() { return editor.discovery(); }
  IdentityRecord& current() { return editor.identity().current; }

  // Marks the port present in the fake port system before making "COM n" the only entry, so
  // StartSearch can open it.
  void Search(int port = 1) {
    ports.present.insert(port);
    d().view.portBox = {"COM " + std::to_string(port)};
    d().view.portSelection = 0;
    d().StartSearch();
  }
  void Reply(int dev, int major, int minor, const std::string& name) {
    Receive(MakeIdentity(static_cast<uint8_t>(dev), major, minor, name));
  }
  std::vector<std::string> Captions() {
    std::vector<std::string> c;
    for (const auto& e : editor.discovery().found) c.push_back(e.caption);
    return c;
  }
  // Pads a name with spaces to 16 characters, the width names are listed and stored in. Callers
  // pass at most 16 characters.
  static std::string Padded(const std::string& s) { return s + std::string(16 - s.size(), ' '); }
};

TEST_F(DiscoveryTest, IdentityRepliesBecomeRecords) {
  struct Case {
    int port, devByte, major, minor;
    std::string name;
    int deviceNumber;
    std::string listed, textId, version;
  };
  // Each row gives the port, the reply's device byte, major and minor version and name, then the
  // expected device number, caption, text id and version text. The row with major 127 lists
  // "Device 5 @ COM 3" instead of its name and shows "B 1.0".
  const Case cases[] = {
      {1, 0x00, 1, 5, "LEFT", 0, Padded("LEFT"), "DEV0069M00C01", "V 1.05"},
      {3, 0x24, 127, 0, "ignored", 4, "Device 5 @ COM 3", "DEV319CM04C03", "B 1.0"},
      {2, 0x2A, 2, 12, "RIGHT", 10, Padded("RIGHT"), "DEV00D4M10C02", "V 2.12"},
      {1, 0x2F, 1, 16, "FIFTEEN", 15, Padded("FIFTEEN"), "DEV0074M15C01", "V 1.16"},
  };
  // Every case runs a new search on the same editor and must leave exactly one listed unit, so
  // each search replaces the earlier list.
  for (const auto& c : cases) {
    Search(c.port);
    Reply(c.devByte, c.major, c.minor, c.name);
    clock.Advance(Discovery::kSearchTimeoutMs);
    ASSERT_EQ(d().found.size(), 1u) << c.listed;
    EXPECT_EQ(d().found[0].caption, c.listed);
    EXPECT_EQ(current().deviceNumber, c.deviceNumber) << c.listed;
    EXPECT_EQ(current().textId, c.textId) << c.listed;
    EXPECT_EQ(d().view.versionText, c.version) << c.listed;
    EXPECT_EQ(d().view.deviceIndex, c.deviceNumber) << c.listed;
    EXPECT_EQ(d().linkKind, 1);
    EXPECT_TRUE(Logged("Connected thru COM port " + std::to_string(c.port)));
  }
}

TEST_F(DiscoveryTest, TheLastUsedUnitIsPickedAsSoonAsItAnswers) {
  // The last used device's section is keyed by its text id. After LoadLastUsed, only the name is
  // checked before the search.
  MapSettings settings;
  settings.WriteString("Last", "Device", "DEV0074M03C01");
  settings.WriteInt("DEV0074M03C01", "Model", 116);
  settings.WriteInt("DEV0074M03C01", "DeviceNr", 3);
  settings.WriteString("DEV0074M03C01", "Name", "OLD NAME");
  d().LoadLastUsed(settings);
  EXPECT_EQ(editor.identity().lastUsed.name, "OLD NAME");

  // A search writes the search message and shows the scanning progress. The reply from device byte
  // 0x03 matches the stored last used unit and is selected at once, while the list stays sorted by
  // name.
  Search();
  EXPECT_TRUE(d().searchPending);
  EXPECT_TRUE(editor.Busy());
  EXPECT_TRUE(ui.Saw("progress caption: Scanning Port COM 1 for KVNs"));
  EXPECT_EQ(ports.writes.back(), MakeSearch());
  Reply(0x01, 1, 16, "ZETA");
  Reply(0x03, 1, 16, "BETA");
  EXPECT_FALSE(d().searchPending);
  EXPECT_EQ(Captions(), (std::vector<std::string>{Padded("BETA"), Padded("ZETA")}));
  EXPECT_EQ(d().selected, 0);  // picked before the time-out
  EXPECT_TRUE(Logged("Connected to " + Padded("BETA")));
  clock.Advance(Discovery::kSearchTimeoutMs);
  EXPECT_EQ(d().selected, 0);
  EXPECT_FALSE(editor.Busy());
  EXPECT_FALSE(ui.progressVisible);
  EXPECT_TRUE(d().view.synchronizeEnabled && d().view.nameBoxEnabled);

  // Saving keeps the last used text id and also writes ZETA's section, with its padded name and
  // device number 1.
  MapSettings saved;
  d().SaveUnits(saved);
  EXPECT_EQ(saved.ReadString("Last", "Device", ""), "DEV0074M03C01");
  EXPECT_EQ(saved.ReadString("DEV0074M01C01", "Name", ""), Padded("ZETA"));
  EXPECT_EQ(saved.ReadInt("DEV0074M01C01", "DeviceNr", -1), 1);
}

TEST_F(DiscoveryTest, WithoutALastUsedMatchTheFirstByNameIsPickedAtTheTimeOut) {
  Search();
  Reply(0x02, 1, 16, "ZETA");
  Reply(0x05, 1, 16, "ALPHA");
  // No reply matches a last used record, so nothing is selected until the time-out. The time-out
  // takes the first entry of the name-sorted list, ALPHA, and records it as last used.
  EXPECT_EQ(d().selected, -1);
  clock.Advance(Discovery::kSearchTimeoutMs);
  EXPECT_EQ(d().selected, 0);
  EXPECT_EQ(current().name, Padded("ALPHA"));
  EXPECT_EQ(editor.identity().lastUsed, current());
}

TEST_F(DiscoveryTest, ASilentLineEndsInTheVirtualRecordOnAbort) {
  editor.identity().lastUsed.deviceNumber = 6;
  Search();
  // The queued Abort answers the failure box shown at the time-out. The list then holds only
  // "Virtual" with model code 0, keeping the last used device number 6, and the sync and device
  // controls stay disabled.
  ui.Answer(MsgResult::Abort);
  clock.Advance(Discovery::kSearchTimeoutMs);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Could not connect to Korvan.\nCheck connection.");
  EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::AbortRetry);
  EXPECT_TRUE(Logged("Check connection."));
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Virtual"}));
  EXPECT_EQ(d().selected, 0);
  EXPECT_EQ(current().modelCode, 0);
  EXPECT_EQ(current().deviceNumber, 6);
  EXPECT_FALSE(d().view.synchronizeEnabled || d().view.deviceBoxEnabled);
  EXPECT_FALSE(editor.Busy());
  // Renumbering the stand-in is refused without a frame.
  const size_t writes = ports.writes.size();
  d().ChangeDeviceNumber(4);
  EXPECT_EQ(ports.writes.size(), writes);
}

TEST_F(DiscoveryTest, RetrySearchesAgain) {
  Search();
  ui.Answer(MsgResult::Retry);
  clock.Advance(Discovery::kSearchTimeoutMs);
  // Retry restarts the search at once: a second search message is written and the timer runs
  // again, so a later reply still lands in the list.
  EXPECT_EQ(ports.writes.size(), 2u);
  EXPECT_TRUE(d().SearchTimerRunning());
  Reply(0x01, 1, 16, "UNIT");
  clock.Advance(Discovery::kSearchTimeoutMs);
  EXPECT_EQ(d().found.size(), 1u);
}

TEST_F(DiscoveryTest, RetryOnAPortThatCannotBeOpenedDoesNotNestSearches) {
  d().view.portBox = {"COM 7"};  // not present
  d().view.portSelection = 0;
  // Each queued answer is Retry on a port that never opens. At least 1000 failure boxes must
  // appear within one second of clock time, and the editor must end idle with one listed entry.
  for (int i = 0; i < 1000; ++i) ui.Answer(MsgResult::Retry);
  d().StartSearch();
  clock.Advance(1000);
  EXPECT_GE(ui.boxes.size(), 1000u);
  EXPECT_EQ(ui.boxes.back().text, "Could not connect to Korvan.\nCheck connection.");
  EXPECT_EQ(d().found.size(), 1u);  // the last box was answered with Abort
  EXPECT_FALSE(editor.Busy());
}

TEST_F(DiscoveryTest, APortThatCannotBeOpenedIsASearchWithoutAnswers) {
  d().view.portBox = {"COM 7"};  // not present
  d().view.portSelection = 0;
  // Opening the port fails at once, so the box comes before any clock advance, no message is
  // written and no timer starts.
  d().StartSearch();
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Could not connect to Korvan.\nCheck connection.");
  EXPECT_FALSE(editor.Busy());
  EXPECT_FALSE(d().SearchTimerRunning());
  EXPECT_TRUE(ports.writes.empty());
}

TEST_F(DiscoveryTest, AnEchoedSearchShowsTheLoopBoxOnlyWhileSearching) {
  Search();
  // Receiving the search message itself means the line echoes. The loop box appears only while a
  // search is pending, so the echo after the unit's reply adds none.
  Receive(MakeSearch());
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "COM port in loop mode ?!?!");
  Reply(0x01, 1, 16, "UNIT");
  Receive(MakeSearch());
  EXPECT_EQ(ui.boxes.size(), 1u);
}

// An echoing line gives one message; the list then says what the search concluded: the unit
// behind the echo when it answered in time, else "Virtual" (an answer after the search's end
// changes nothing).
TEST_F(DiscoveryTest, AnEchoingLineGivesOneMessageAndAConsistentList) {
  Search();
  Receive(MakeSearch());
  Reply(0x01, 1, 16, "UNIT");
  clock.Advance(Discovery::kSearchTimeoutMs);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "COM port in loop mode ?!?!");
  EXPECT_EQ(Captions(), (std::vector<std::string>{Padded("UNIT")}));
  EXPECT_TRUE(d().view.synchronizeEnabled && d().view.updateEnabled);

  ui.Clear();
  // Here the reply arrives after the time-out has ended the search, so it is ignored and the list
  // falls back to "Virtual" with every unit control disabled.
  Search();
  Receive(MakeSearch());
  clock.Advance(Discovery::kSearchTimeoutMs);
  Reply(0x01, 1, 16, "UNIT");
  clock.Advance(Discovery::kSearchTimeoutMs);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "COM port in loop mode ?!?!");
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Virtual"}));
  EXPECT_EQ(current().modelCode, 0);
  EXPECT_FALSE(d().view.synchronizeEnabled || d().view.updateEnabled || d().view.deviceBoxEnabled ||
               d().view.nameBoxEnabled);
  EXPECT_FALSE(editor.Busy());
  EXPECT_FALSE(d().SearchTimerRunning());
}

TEST_F(DiscoveryTest, ShortIdentityRepliesAreIgnored) {
  Search();
  Bytes cut = MakeIdentity(1, 1, 16, "UNIT");
  // Erasing from byte 12 up to the last byte leaves a 13-byte reply that keeps its final byte. It
  // is logged and dropped while the search stays pending.
  cut.erase(cut.begin() + 12, cut.end() - 1);
  Receive(cut);
  EXPECT_TRUE(d().found.empty());
  EXPECT_TRUE(d().searchPending);
  EXPECT_TRUE(Logged("Comm Error: identity reply of 13 bytes ignored"));
  // A unit without a name needs no name bytes.
  Receive({0xF0, 0x7D, 0, 0, 0x02, 0x0E, 0x00, 127, 0, 0xF7});
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Device 3 @ COM 1"}));
}

TEST_F(DiscoveryTest, RenumberingAndRenamingReachTheUnitAndTheList) {
  Search();
  Reply(0x02, 1, 16, "MIDDLE");
  Reply(0x03, 1, 16, "LAST");
  clock.Advance(Discovery::kSearchTimeoutMs);
  ASSERT_EQ(current().name, Padded("LAST"));
  // Writes are cleared so back() holds only the renumbering and renaming messages below.
  ports.writes.clear();

  // Renumbering updates both the current record and the selected list entry to 4.
  d().ChangeDeviceNumber(4);
  EXPECT_EQ(ports.writes.back(), (Bytes{0xF0, 0x7D, 0, 0, 0x03, 0x0E, 0x22, 4, 0xF7}));
  EXPECT_EQ(current().deviceNumber, 4);
  EXPECT_EQ(d().found[d().selected].record.deviceNumber, 4);

  // Names are cut to 16 characters, and the set-name message is built for the new device number 4.
  d().RenameUnit("A NAME OF TWENTY CHS");
  EXPECT_EQ(current().name, "A NAME OF TWENTY");
  EXPECT_EQ(d().view.nameText, "A NAME OF TWENTY");
  EXPECT_EQ(ports.writes.back(), MakeSetName(4, "A NAME OF TWENTY"));
  // The list stays sorted, the renamed unit still selected.
  EXPECT_EQ(Captions(), (std::vector<std::string>{"A NAME OF TWENTY", Padded("MIDDLE")}));
  EXPECT_EQ(d().selected, 0);

  // A shorter name is padded with spaces to 16 characters in the message.
  d().RenameUnit("TEN CHARS!");
  EXPECT_EQ(ports.writes.back(), MakeSetName(4, "TEN CHARS!      "));

  // A name is kept, shown and sent alike, in the characters the unit stores.
  for (const auto& [typed, stored] : std::vector<std::pair<std::string, std::string>>{
           {"CAFÉ BAR", "CAFE BAR"}, {"Éclair ÜBER Straße", "Eclair UBER Stra"}, {"€", ""}}) {
    d().RenameUnit(typed);
    EXPECT_EQ(current().name, stored);
    EXPECT_EQ(d().view.nameText, stored);
    EXPECT_EQ(d().found[d().selected].caption, stored);
    EXPECT_EQ(ports.writes.back(), MakeSetName(4, stored)) << typed;
  }
}

TEST_F(DiscoveryTest, SearchButtonTakesTheLowestPresentPort) {
  ports.present = {5, 12};
  // Port names are listed in string order, so "COM 12" comes before "COM 5", while the Search
  // button opens the lowest port number.
  d().ScanPorts();
  EXPECT_EQ(d().view.portBox, (std::vector<std::string>{"COM 12", "COM 5"}));
  d().SearchButton();
  EXPECT_EQ(d().ChosenPort(), 5);
  EXPECT_EQ(editor.port().openedPort, 5);
  EXPECT_TRUE(d().searchPending);
}

TEST(VersionText, MajorAndMinor) {
  // The figure is major times 100 plus minor, shown with two minor digits. 12700 gives the "B 1.0"
  // text.
  EXPECT_EQ(VersionText(105), "V 1.05");
  EXPECT_EQ(VersionText(212), "V 2.12");
  EXPECT_EQ(VersionText(110), "V 1.10");
  EXPECT_EQ(VersionText(12700), "B 1.0");
}

TEST(IniSettings, KeepsSectionsAndKeysAcrossAFileRoundTrip) {
  TempDir dir;
  const std::string path = dir.path() + "/korvan.ini";
  {
    // The first settings object is flushed inside its own scope, so the second reads only what
    // reached the file.
    IniSettings s(path);
    EXPECT_FALSE(s.HasSection("Last"));
    s.WriteString("Last", "Device", "DEV0074M00C01");
    s.WriteInt("DEV0074M00C01", "Model", 116);
    s.WriteString("DEV0074M00C01", "Name", "KORVAN SIM      ");
    ASSERT_TRUE(s.Flush());
  }
  IniSettings s(path);
  EXPECT_EQ(s.ReadString("Last", "Device", ""), "DEV0074M00C01");
  EXPECT_EQ(s.ReadInt("DEV0074M00C01", "Model", 0), 116);
  EXPECT_EQ(s.ReadString("DEV0074M00C01", "Name", ""), "KORVAN SIM      ");
  // ReadInt returns the given default when the stored value is not a number.
  EXPECT_EQ(s.ReadInt("DEV0074M00C01", "Name", -5), -5);  // not a number
}

}  // namespace
}  // namespace korvan::test
