/*
 * Turns a data set, given as the bytes of its file or as the unit's copy, into rows of differences
 * against the editor's own, and lets the user decide through the differences window. The current
 * set is compared as a parameter image, followed by the setup differences read from the same set
 * file. The internal and card banks are compared slot by slot, with the read bank applied to slots
 * by SlotsAfterRead. Each comparison first settles the edit history, so an open edit session is
 * closed before its image and layout are read.
 */
#include "editor/data_set_diff.h"

#include <utility>
#include <variant>

#include "editor/editor.h"
#include "model/control_ids.h"
#include "transfer/bank_slots.h"
#include "transfer/setup_differences.h"
#include "transfer/transfers.h"

namespace korvan {
namespace {

// The rows show delays in whatever delay unit the model's setup currently holds.
TextContext ContextOf(const Editor& editor) {
  TextContext context;
  context.delayUnit = editor.model().SetupValue(mc::DelayUnit);
  return context;
}

const char* BankTitle(int code) {
  return code == kSetCard ? "Card" : "Internal";
}

// Any code other than kSetCard maps to the internal bank.
int BankOf(int code) {
  return code == kSetCard ? kCardBank : kInternalBank;
}

// Parses from offset 0, with the image size the preset store uses.
SetRead ReadSet(Editor& editor, std::span<const uint8_t> bytes) {
  return ParseXpcr(bytes, 0, editor.presets().ImageWords(), nullptr);
}

// The current set a read set file holds; nullopt when it holds none that reads.
std::optional<ParameterImage> SetImage(const SetRead& read) {
  // Only the first part holding XcurData counts; later ones are ignored.
  for (const SetPart& part : read.parts)
    if (const auto* x = std::get_if<XcurData>(&part.body)) return x->image;
  return std::nullopt;
}

// A bank read without attributes gives nullopt, not an empty bank.
std::optional<BankRead> ReadBank(Editor& editor, std::span<const uint8_t> bytes) {
  BankRead read = ParseXsnp(bytes, 0, editor.presets().ImageWords(), nullptr);
  if (!read.haveAttributes) return std::nullopt;
  return read;
}

}  // namespace

const char* DataSetTitle(int code) {
  switch (code) {
    case kSetCard:
      return "Card Presets";
    case kSetInternal:
      return "Internal Presets";
    default:
      return "Current Set";
  }
}

std::optional<std::vector<DifferenceRow>> ChangesFromBytes(Editor& editor, int code,
                                                           std::span<const uint8_t> bytes) {
  editor.history().Settle();
  // Current set: the image rows come first, then the setup rows, each with the editor's values as
  // now and the bytes as after.
  if (code == kSetCurrent) {
    const SetRead read = ReadSet(editor, bytes);
    const std::optional<ParameterImage> image = SetImage(read);
    if (!image) return std::nullopt;
    std::vector<DifferenceRow> rows = editor.Differences(*image);
    const std::vector<DifferenceRow> setup =
        SetupDifferences(editor.model(), read, ContextOf(editor));
    rows.insert(rows.end(), setup.begin(), setup.end());
    return rows;
  }
  const std::optional<BankRead> read = ReadBank(editor, bytes);
  if (!read) return std::nullopt;
  // After is built from the editor's own slots by SlotsAfterRead, so now and after start from the
  // same bank.
  const std::vector<PresetSlot> now = BankSlots(editor.presets(), BankOf(code));
  return BankDifferences(BankTitle(code), now, SlotsAfterRead(now, *read),
                         editor.history().Layout(), ContextOf(editor));
}

std::vector<DifferenceRow> ChangesToUnit(Editor& editor, int code,
                                         const std::vector<uint8_t>* unitCopy) {
  editor.history().Settle();
  const ImageLayout& layout = editor.history().Layout();
  if (code == kSetCurrent) {
    const ParameterImage mine = editor.presets().Image();
    // A missing copy becomes an empty read, which has no image and so gives the single "unknown"
    // row below.
    const SetRead read = unitCopy ? ReadSet(editor, *unitCopy) : SetRead{};
    const std::optional<ParameterImage> theirs = SetImage(read);
    // A set that cannot be compared is said to be unknown rather than taken as equal.
    if (!theirs || static_cast<int>(theirs->size()) != layout.Words())
      return {{DataSetTitle(code), "every parameter", "unknown", "the editor's"}};
    // Here the unit's image is now and the editor's is after, the reverse of ChangesFromBytes.
    std::vector<DifferenceRow> rows = ImageDifferences(layout, *theirs, mine, ContextOf(editor));
    // The unit's setup values are now, the editor's after.
    for (DifferenceRow row : SetupDifferences(editor.model(), read, ContextOf(editor))) {
      // The row is a copy, so only the pushed row is swapped.
      std::swap(row.now, row.then);
      rows.push_back(std::move(row));
    }
    return rows;
  }
  // Without a readable copy, the editor's bank is compared against kPresetsPerBank default slots.
  std::vector<PresetSlot> theirs(kPresetsPerBank);
  if (unitCopy)
    if (const std::optional<BankRead> read = ReadBank(editor, *unitCopy))
      theirs = SlotsAfterRead(std::move(theirs), *read);
  return BankDifferences(BankTitle(code), theirs, BankSlots(editor.presets(), BankOf(code)), layout,
                         ContextOf(editor));
}

std::vector<DifferenceRow> BankChangesSince(Editor& editor, int code,
                                            std::span<const PresetSlot> slots) {
  // The given slots are now and the editor's current bank is after.
  return BankDifferences(BankTitle(code), slots, BankSlots(editor.presets(), BankOf(code)),
                         editor.history().Layout(), ContextOf(editor));
}

bool GoOnDespite(Editor& editor, const std::string& title, const std::vector<DifferenceRow>& rows) {
  // With no rows the window is never shown, and the answer is to go on.
  return rows.empty() || editor.ui().ShowDifferences(title, rows);
}

bool ConfirmDataSet(Editor& editor, const std::string& title, int code,
                    std::span<const uint8_t> bytes) {
  const std::optional<std::vector<DifferenceRow>> rows = ChangesFromBytes(editor, code, bytes);
  // Bytes that do not read give nullopt, which passes here as true.
  return !rows || GoOnDespite(editor, title, *rows);
}

}  // namespace korvan
