/*
 * Keeps the editor's state in a session file that outlives a crash, and offers it back on the next
 * start. Start claims the folder with an exclusive flock. A periodic timer then captures the set,
 * both banks, the A/B state, the file names, the baseline set and any added parts, and writes a
 * dirty file only when the capture differs from the last one written. SessionWriter saves
 * atomically, either at once or on a background thread that keeps only the newest pending bytes.
 * MarkClean writes a clean file at shutdown. On the next start FindUnclean checks a dirty file and
 * offers its differences, which Restore applies or Discard renames aside.
 */
#include "editor/session_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>
#include <variant>

#include "core/safe_file.h"
#include "editor/data_set_diff.h"
#include "editor/editor.h"
#include "transfer/backup_store.h"
#include "transfer/file_kind.h"
#include "transfer/filer.h"
#include "transfer/transfers.h"

namespace korvan {
namespace fs = std::filesystem;
namespace {

// The sections of the editor's own state.
constexpr const char* kSetTag = "SET ";
constexpr const char* kInternalTag = "BKIN";
constexpr const char* kCardTag = "BKCD";
constexpr const char* kAbTag = "ABST";
constexpr const char* kNamesTag = "NAME";
constexpr const char* kBaselineTag = "BASE";

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Reads what Put32 and the word lists wrote; every read is checked against the end.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  bool Get32(uint32_t& v) {
    // Written as a subtraction so a large n cannot wrap; at_ never passes the size.
    if (bytes_.size() - at_ < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes_[at_ + i]) << (8 * i);
    at_ += 4;
    return true;
  }
  bool GetBytes(size_t n, std::span<const uint8_t>& out) {
    if (bytes_.size() - at_ < n) return false;
    out = bytes_.subspan(at_, n);
    at_ += n;
    return true;
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
};

// The A/B state as read back: the side heard (0 is A, 1 is B) and each side's parameter image.
struct AbState {
  int side = 0;
  std::array<ParameterImage, 2> states;
  bool operator==(const AbState&) const = default;
};

// The side is written as 32 bits. Each side then gets a word count and its 16-bit words, low byte
// first. For example, images of 2 and 0 words give 4 + 4 + 4 + 4 = 16 bytes.
std::vector<uint8_t> EncodeAb(const ABCompare& ab) {
  std::vector<uint8_t> out;
  Put32(out, static_cast<uint32_t>(ab.Side()));
  for (int side = 0; side < 2; ++side) {
    const ParameterImage& image = ab.State(side);
    Put32(out, static_cast<uint32_t>(image.size()));
    for (uint16_t w : image) {
      out.push_back(static_cast<uint8_t>(w));
      out.push_back(static_cast<uint8_t>(w >> 8));
    }
  }
  return out;
}

std::optional<AbState> DecodeAb(std::span<const uint8_t> bytes) {
  Reader r(bytes);
  AbState ab;
  uint32_t side = 0;
  if (!r.Get32(side) || side > 1) return std::nullopt;
  ab.side = static_cast<int>(side);
  for (ParameterImage& image : ab.states) {
    uint32_t words = 0;
    std::span<const uint8_t> raw;
    // Uses size_t so that doubling a count near 2^32 cannot wrap; GetBytes refuses a count longer
    // than the data left.
    if (!r.Get32(words) || !r.GetBytes(size_t{words} * 2, raw)) return std::nullopt;
    image.resize(words);
    for (size_t i = 0; i < words; ++i)
      image[i] = static_cast<uint16_t>(raw[2 * i] | (raw[2 * i + 1] << 8));
  }
  return ab;
}

using FileNames = std::array<std::string, FileCommands::kNameCount>;

// Each of the kNameCount names is written as a 32-bit length followed by its bytes.
std::vector<uint8_t> EncodeNames(const FileNames& names) {
  std::vector<uint8_t> out;
  for (const std::string& n : names) {
    Put32(out, static_cast<uint32_t>(n.size()));
    out.insert(out.end(), n.begin(), n.end());
  }
  return out;
}

// Every name must be present; bytes after the last name are ignored.
std::optional<FileNames> DecodeNames(std::span<const uint8_t> bytes) {
  Reader r(bytes);
  FileNames names;
  for (std::string& n : names) {
    uint32_t length = 0;
    std::span<const uint8_t> raw;
    if (!r.Get32(length) || !r.GetBytes(length, raw)) return std::nullopt;
    n.assign(raw.begin(), raw.end());
  }
  return names;
}

std::string AbText(const AbState& ab) {
  std::string text = ab.side == 0 ? "A heard" : "B heard";
  const bool a = !ab.states[0].empty(), b = !ab.states[1].empty();
  if (a && b) text += ", A and B kept";
  return text;
}

std::string NameText(const std::string& name) {
  return name.empty() ? "none" : name;
}

// A missing section reads as an empty span, which DecodeAb refuses because it cannot read the
// side.
std::span<const uint8_t> Bytes(const std::vector<uint8_t>* v) {
  return v ? std::span<const uint8_t>(*v) : std::span<const uint8_t>();
}

}  // namespace

std::string LocalTimeText(int64_t seconds) {
  const auto t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  ::localtime_r(&t, &tm);
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return text;
}

// The writer.

SessionWriter::SessionWriter(std::string path, bool background) : path_(std::move(path)) {
  // Without a background thread, every Write saves at once on the caller's thread.
  if (background) thread_ = std::thread([this] { Run(); });
}

SessionWriter::~SessionWriter() {
  // Run writes any pending bytes before it returns, so the newest state reaches the disk before
  // the join completes.
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void SessionWriter::Write(std::vector<uint8_t> bytes) {
  if (!thread_.joinable()) {
    WriteNow(bytes);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    // Newer bytes replace any not yet written; only the latest state matters.
    pending_ = std::move(bytes);
  }
  wake_.notify_one();
}

void SessionWriter::Flush() {
  std::unique_lock lock(mutex_);
  // Waits until nothing is queued and no write is under way. Without a thread both flags stay
  // false, so it returns at once.
  idle_.wait(lock, [this] { return !pending_ && !writing_; });
}

std::string SessionWriter::TakeError() {
  std::lock_guard lock(mutex_);
  // Hands over the last error once and clears it. With a background thread this may be the error
  // of an earlier write, not of the bytes just queued.
  return std::exchange(error_, std::string());
}

int SessionWriter::WritesDone() const {
  std::lock_guard lock(mutex_);
  return writes_;
}

void SessionWriter::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stop_ || pending_; });
    // Whatever is pending is written before the thread ends: it is the newest state.
    if (!pending_) return;
    // The lock is released during the file write, so Write can queue newer bytes in the meantime.
    std::vector<uint8_t> bytes = std::move(*pending_);
    pending_.reset();
    writing_ = true;
    lock.unlock();
    WriteNow(bytes);
    lock.lock();
    writing_ = false;
    // Flush waiters are woken only when no newer bytes arrived during the write.
    if (!pending_) idle_.notify_all();
  }
}

void SessionWriter::WriteNow(const std::vector<uint8_t>& bytes) {
  std::string error;
  std::error_code ec;
  // Errors here are ignored; a folder that cannot be created shows up as the save's error.
  fs::create_directories(fs::path(path_).parent_path(), ec);
  const FileFault fault = SaveFileAtomically(path_, bytes, error);
  std::lock_guard lock(mutex_);
  if (fault == FileFault::None)
    ++writes_;
  else
    error_ = error;
}

// The store.

std::string SessionStore::DefaultFolder() {
  // XDG_STATE_HOME is used only when it is an absolute path. Otherwise $HOME/.local/state is used,
  // so HOME=/home/u gives /home/u/.local/state/korvan-remote/session.
  const char* state = std::getenv("XDG_STATE_HOME");
  std::string base;
  if (state && state[0] == '/') {
    base = state;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home ? home : "") + "/.local/state";
  }
  return base + "/korvan-remote/session";
}

SessionStore::SessionStore(Editor& editor, std::string folder, bool background)
    : wallClock([] {
        return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count());
      }),
      editor_(editor),
      folder_(std::move(folder)),
      writer_(folder_ + "/" + kFileName, background) {}

SessionStore::~SessionStore() {
  // The timer is dropped first so that no check runs while the last write is awaited.
  timer_.reset();
  writer_.Flush();
  if (lockFd_ >= 0) ::close(lockFd_);
}

bool SessionStore::Claim() {
  // The descriptor stays open, and the lock held, until MarkClean or destruction, so a repeated
  // Claim succeeds.
  if (lockFd_ >= 0) return true;
  std::error_code ec;
  fs::create_directories(folder_, ec);
  const int fd = ::open((folder_ + "/session.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // A folder that cannot be used at all is reported by the first write.
  if (fd < 0) return true;
  // LOCK_NB makes a second editor on the same folder fail at once instead of waiting; that editor
  // then keeps no session.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    editor_.Log("Session: another running editor keeps its session in " + folder_);
    return false;
  }
  lockFd_ = fd;
  return true;
}

void SessionStore::AddPart(SessionPart part) {
  parts_.push_back(std::move(part));
}

std::vector<uint8_t> SessionStore::SetBytes() {
  // Packing writes the model into the current image; what the editor keeps there stays.
  PresetStore& presets = editor_.presets();
  const ParameterImage kept = presets.CurrentImage;
  Filer f(editor_.chunks(), editor_.ui(), editor_.texter());
  f.fileType = kFileSet;
  f.medium = kMediumDisk;
  f.Pack();
  presets.CurrentImage = kept;
  // Only the first f.size bytes of the buffer are the packed file.
  return {f.buffer.begin(), f.buffer.begin() + f.size};
}

std::vector<uint8_t> SessionStore::BankBytes(int bank) {
  Filer f(editor_.chunks(), editor_.ui(), editor_.texter());
  f.fileType = kFileBank;
  // The bank to pack is chosen through the medium: disk for the card bank, serial for the internal
  // one.
  f.medium = bank == kCardBank ? kMediumDisk : kMediumSerial;
  f.Pack();
  return {f.buffer.begin(), f.buffer.begin() + f.size};
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> SessionStore::Capture() {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> sections;
  // The six fixed sections come first in a fixed order, so comparing two captures with == compares
  // like with like.
  sections.reserve(6 + parts_.size());
  sections.emplace_back(kSetTag, SetBytes());
  sections.emplace_back(kInternalTag, BankBytes(kInternalBank));
  sections.emplace_back(kCardTag, BankBytes(kCardBank));
  sections.emplace_back(kAbTag, EncodeAb(editor_.ab()));
  sections.emplace_back(kNamesTag, EncodeNames(editor_.files().FileNames()));
  sections.emplace_back(kBaselineTag, baseline_);
  for (const SessionPart& part : parts_) sections.emplace_back(part.tag, part.capture());
  return sections;
}

void SessionStore::Start() {
  if (!Claim()) return;
  // An existing baseline (for example one taken over by Restore) is kept; otherwise the set as it
  // stands now becomes the baseline.
  if (baseline_.empty()) baseline_ = SetBytes();
  // Start writes nothing; the first file appears only once something differs from this capture.
  written_ = Capture();
  timer_ = editor_.scheduler().CreateTimer(TimerKind::Periodic, [this] { CheckNow(); });
  timer_->Start(kCheckMs);
}

void SessionStore::CheckNow() {
  // The unit holds what a linked editor has: none of it is lost with the editor.
  if (editor_.RemoteMode() != 0) baseline_ = SetBytes();
  auto sections = Capture();
  // Captures are compared section by section, byte for byte. An unchanged state writes nothing, so
  // an idle editor leaves the file alone.
  if (sections == written_) return;
  written_ = std::move(sections);
  Write(false);
}

void SessionStore::Write(bool clean) {
  SessionFile file;
  file.clean = clean;
  file.savedAt = wallClock();
  file.sections = written_;
  writer_.Write(EncodeSession(file));
  // One line in the log for a folder that cannot be written, not one a second.
  const std::string error = writer_.TakeError();
  if (!error.empty() && !reportedError_) editor_.Log("Session not kept: " + error);
  // Once an error is reported, later errors stay silent for the rest of the store's life.
  reportedError_ = reportedError_ || !error.empty();
}

void SessionStore::MarkClean() {
  if (!timer_) return;  // not started, or another editor's folder
  timer_.reset();
  // A fresh capture puts the final state in the clean file. Flush then waits for it before the
  // lock is released, so the next start reads a clean file and offers nothing.
  written_ = Capture();
  Write(true);
  writer_.Flush();
  ::close(lockFd_);
  lockFd_ = -1;
}

bool SessionStore::UnsavedEdits() {
  // A linked editor never counts as holding unsaved edits.
  if (editor_.RemoteMode() != 0) return false;
  // A set equal to the baseline has not changed since the session began, or since a linked check
  // last took it.
  if (SetBytes() == baseline_) return false;
  const std::string file = editor_.files().SetFileInUse();
  // With no set file in use, any change from the baseline counts as unsaved. With a file in use,
  // only a set that differs from that file counts; an unreadable file or one that does not parse
  // also counts as unsaved.
  if (file.empty()) return true;
  std::vector<uint8_t> bytes;
  std::string error;
  if (ReadRegularFile(file, bytes, error) != FileFault::None) return true;
  const auto rows = ChangesFromBytes(editor_, kSetCurrent, bytes);
  return !rows || !rows->empty();
}

std::vector<DifferenceRow> SessionStore::Differences(const SessionFile& file) {
  std::vector<DifferenceRow> rows;
  const struct {
    const char* tag;
    int code;
  } kDataSets[] = {{kSetTag, kSetCurrent}, {kInternalTag, kSetInternal}, {kCardTag, kSetCard}};
  for (const auto& d : kDataSets)
    if (const auto* bytes = file.Find(d.tag))
      if (auto r = ChangesFromBytes(editor_, d.code, *bytes))
        rows.insert(rows.end(), r->begin(), r->end());
  const AbState now{editor_.ab().Side(), {editor_.ab().State(0), editor_.ab().State(1)}};
  // A missing or unreadable A/B section adds no row.
  if (const auto then = DecodeAb(Bytes(file.Find(kAbTag))); then && !(*then == now))
    rows.push_back({"A/B", "Compare", AbText(now), AbText(*then)});
  if (const auto then = DecodeNames(Bytes(file.Find(kNamesTag)))) {
    static const char* const kWhat[] = {
        "Set loaded", "Internal Presets loaded", "Card Presets loaded",
        "Set saved",  "Internal Presets saved",  "Card Presets saved"};
    const FileNames now = editor_.files().FileNames();
    // Adds one row for each file name that differs, current name first and then the session's; an
    // empty name shows as "none".
    for (size_t i = 0; i < now.size(); ++i)
      if (now[i] != (*then)[i])
        rows.push_back({"Files", kWhat[i], NameText(now[i]), NameText((*then)[i])});
  }
  for (const SessionPart& part : parts_)
    if (part.differences)
      if (const auto* bytes = file.Find(part.tag)) {
        const auto r = part.differences(*bytes);
        rows.insert(rows.end(), r.begin(), r.end());
      }
  return rows;
}

// Moves the session file aside under a time-stamped name, adding -2, -3 and so on until the name
// is free. Returns an empty string when the rename fails.
std::string SessionStore::SetAside(const std::string& kind) {
  const std::string stem = folder_ + "/" + kind + "-" + BackupStamp();
  std::string path = stem + ".kvs";
  std::error_code ec;
  for (int n = 2; fs::exists(path, ec); ++n) path = stem + "-" + std::to_string(n) + ".kvs";
  fs::rename(Path(), path, ec);
  return ec ? std::string() : path;
}

std::optional<SessionOffer> SessionStore::FindUnclean(std::string& report) {
  report.clear();
  if (!Claim()) return std::nullopt;
  // What a write cut short left beside the session; the session itself is whole.
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder_, ec))
    if (e.path().filename().string().rfind(".korvan-save-", 0) == 0) fs::remove(e.path(), ec);

  std::vector<uint8_t> bytes;
  std::string error;
  const FileFault fault = ReadRegularFile(Path(), bytes, error);
  // With no file at all there is nothing to offer and nothing to report.
  if (fault == FileFault::Missing) return std::nullopt;
  std::string why;
  std::optional<SessionFile> file;
  if (fault != FileFault::None) {
    why = error;
  } else {
    file = DecodeSession(bytes, why);
    // A sound checksum over parts this editor cannot read is still no session it can restore.
    if (file) {
      const int words = editor_.presets().ImageWords();
      const auto* set = file->Find(kSetTag);
      const auto* internal = file->Find(kInternalTag);
      const auto* card = file->Find(kCardTag);
      // The set and both bank sections must parse with this editor's image size, and the A/B and
      // names sections must decode.
      if (!set || ParseXpcr(*set, 0, words, nullptr).error != 0 || !internal ||
          !ParseXsnp(*internal, 0, words, nullptr).complete || !card ||
          !ParseXsnp(*card, 0, words, nullptr).complete || !DecodeAb(Bytes(file->Find(kAbTag))) ||
          !DecodeNames(Bytes(file->Find(kNamesTag)))) {
        why = "its contents do not read";
        file.reset();
      }
    }
  }
  if (!file) {
    // Something that is not a regular file is left where it is. Any other unreadable file is
    // renamed aside, so the next start does not report it again.
    const std::string aside = fault == FileFault::NotRegular ? std::string() : SetAside("damaged");
    report = "The session left by the last run could not be read (" + why + ")" +
             (aside.empty() ? std::string(".") : "; it was set aside as " + aside + ".");
    editor_.Log(report);
    return std::nullopt;
  }
  // A clean end offers nothing, and the file stays until the next write replaces it.
  if (file->clean) return std::nullopt;
  SessionOffer offer;
  offer.when = LocalTimeText(file->savedAt);
  offer.rows = Differences(*file);
  // A session identical to the current state is not offered.
  if (offer.rows.empty()) return std::nullopt;
  offer.file = std::move(*file);
  return offer;
}

void SessionStore::Restore(const SessionOffer& offer) {
  const SessionFile& file = offer.file;
  ChunkCodec& chunks = editor_.chunks();
  const int words = editor_.presets().ImageWords();
  // As a set from the unit: nothing is asked or sent, and the history starts anew.
  const SetRead set = ParseXpcr(Bytes(file.Find(kSetTag)), 0, words, &chunks.versions);
  // Each part of the set is applied according to its kind; parts of other kinds are skipped.
  for (const SetPart& part : set.parts) {
    if (const auto* x = std::get_if<XprbData>(&part.body)) chunks.ApplyXprb(*x);
    if (const auto* x = std::get_if<XcurData>(&part.body)) chunks.ApplyXcur(*x, kMediumSerial);
    if (const auto* x = std::get_if<XpreData>(&part.body)) chunks.ApplyXpre(*x);
  }
  chunks.ApplyBank(ParseXsnp(Bytes(file.Find(kInternalTag)), 0, words, &chunks.versions),
                   kInternalBank);
  chunks.ApplyBank(ParseXsnp(Bytes(file.Find(kCardTag)), 0, words, &chunks.versions), kCardBank);
  if (const auto ab = DecodeAb(Bytes(file.Find(kAbTag))))
    editor_.ab().Restore(ab->side, ab->states);
  if (const auto names = DecodeNames(Bytes(file.Find(kNamesTag))))
    editor_.files().SetFileNames(*names);
  // Taking over the session's baseline keeps UnsavedEdits comparing against the set as it stood
  // when that session began.
  if (const auto* base = file.Find(kBaselineTag)) baseline_ = *base;
  for (const SessionPart& part : parts_)
    if (const auto* bytes = file.Find(part.tag)) part.restore(*bytes);
  // The queued model changes are processed before the edited mark is read from the model's flags.
  editor_.model().ProcessChanges();
  const Model& m = editor_.model();
  editor_.ui().EditedMark(m.EditedFlag || m.LoadedEditedFlag);
  editor_.ui().RefreshDisplayPage();
  editor_.Log("Session restored: " + offer.when);
}

std::string SessionStore::Discard() {
  const std::string path = SetAside("discarded");
  editor_.Log(path.empty() ? "Session discarded" : "Session discarded, kept as " + path);
  return path;
}

}  // namespace korvan
