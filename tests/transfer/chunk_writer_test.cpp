// What the File menu's save commands write, against files typed out byte by byte.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "model/control_ids.h"
#include "support/chunk_bytes.h"
#include "support/editor_fixture.h"
#include "transfer/filer.h"

namespace korvan::test {
namespace {

// Adds helpers to EditorTest for saving through a File command and reading the written file back
// for byte comparison.
class ChunkWriterTest : public EditorTest {
 protected:
  std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Pushes the name the file dialog will return, runs the command through the member pointer, and
  // returns the path so the caller can read the file.
  std::string Save(bool (FileCommands::*command)(), const std::string& name) {
    ui.fileNames.push_back(Path(name));
    EXPECT_TRUE((editor.files().*command)());
    return Path(name);
  }
  // The set the editor holds right after start-up.
  Bytes StartUpSet(uint16_t xcurVersion = 0x0110) {
    Bytes xprb;
    xprb.U16(5).U16(0).U16(0).U16(0).U16(0);
    for (int i = 0; i < 16; ++i) xprb.U8(0x20);
    Bytes xcur;
    // The XCUR payload ends with the words of the model's default image, so this set only matches
    // the file while the model is still in its start-up state.
    xcur.U16(0).U16(0).U8(0).U8(0).Name("        ").Words(DefaultImage(model()));
    Bytes xpre;
    xpre.U16(0).U16(0).Name("A       ").Name("A       ");
    // Only the XCUR chunk gets xcurVersion, so a test can build a start-up set that differs from
    // the default in that one field.
    return Chunk("XPCR", Bytes()
                             .Add(Chunk("XPRB", xprb))
                             .Add(Chunk("XCUR", xcur, xcurVersion))
                             .Add(Chunk("XPRE", xpre)));
  }
};

TEST_F(ChunkWriterTest, SetFileAfterStartUpIsTheDefaultSetIn1646Bytes) {
  const auto bytes = FileBytes(Save(&FileCommands::SaveSet, "start.xpc"));
  EXPECT_EQ(bytes.size(), 1646u);
  EXPECT_EQ(bytes, StartUpSet().data);
}

// Unpacking a set whose XCUR carries 0x0102 makes later saves write 0x0102 in XCUR as well,
// instead of the default.
TEST_F(ChunkWriterTest, ReadingAnOlderChunkLowersTheVersionOfLaterSets) {
  Filer f(editor.chunks(), editor.ui(), editor.texter());
  f.fileType = 1;
  f.buffer = StartUpSet(0x0102).data;
  // Unpack works from size rather than from the buffer's length, so the two are set to agree.
  f.size = static_cast<unsigned>(f.buffer.size());
  f.Unpack();
  ASSERT_EQ(f.error, 0u);
  EXPECT_EQ(FileBytes(Save(&FileCommands::SaveSet, "older.xpc")), StartUpSet(0x0102).data);
}

TEST_F(ChunkWriterTest, EmptyCardBankIs80Bytes) {
  Bytes attributes;
  for (int i = 0; i < kPresetsPerBank; ++i) attributes.U8(0);
  const auto bytes = FileBytes(Save(&FileCommands::SaveCardPresets, "card.kvn"));
  // The payload is one zero attribute byte per preset followed by a 32-bit 60; the size check
  // below then pins the chunk's header length too.
  EXPECT_EQ(bytes, Chunk("XSNP", attributes.U32(60), 0).data);
  EXPECT_EQ(bytes.size(), 80u);
}

TEST_F(ChunkWriterTest, BankThatOutgrowsItsImageIsNotWrittenAndTheOldFileStays) {
  const std::string path = Save(&FileCommands::SaveCardPresets, "card.kvn");
  const auto old = FileBytes(path);
  // Sixty presets that differ from their neighbours everywhere cannot be coded small.
  for (int slot = 0; slot < kPresetsPerBank; ++slot) {
    // Every stored control with more than one step, in modules 1 to kModuleCount-2, gets 0 in even
    // slots and 1 in odd ones, so every preset differs from both its neighbours.
    for (int m = 1; m < kModuleCount - 1; ++m)
      for (MCtrl& c : model().Module(m).controls)
        if (c.Stored() && c.maxStep > 1) model().SetValue(c, slot % 2 ? 1 : 0, NOTIFY_FULL);
    // Changes are processed before each store so that the stored preset holds the new values.
    model().ProcessChanges();
    presets().StorePreset(kCardBank, slot);
  }
  ui.Clear();
  EXPECT_FALSE(editor.files().SaveCardPresets());
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, path + "\nFile error:      \n\nMemory Full");
  EXPECT_EQ(FileBytes(path), old);
  // The card saver's error is back to 0 after the box, so this failure does not carry over to its
  // next save.
  EXPECT_EQ(editor.files().cardSaver().error, 0u);
}

}  // namespace
}  // namespace korvan::test
