/*
 * Keeps time-stamped backup copies in one folder. Keep checks or creates the folder and builds a
 * name from the prefix, a local-time stamp and an extension chosen by file type. It writes the
 * file atomically, then Prune deletes the oldest copies of that prefix and extension until kLimit
 * remain. BackupStamp and DataSetName give the same stamp and set names to other code.
 */
#include "transfer/backup_store.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/safe_file.h"
#include "transfer/transfers.h"

namespace korvan {
namespace fs = std::filesystem;

namespace {

// Type 0 is stored as .kvn and 1 as .xpc; any other type becomes .bin.
const char* ExtensionOf(int fileType) {
  switch (fileType) {
    case 0:
      return "kvn";
    case 1:
      return "xpc";
    default:
      return "bin";
  }
}

std::string Stamp() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  // Milliseconds within the current second, so two copies made in one second still get different
  // names.
  const int ms =
      static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  // localtime_r fills tm without shared state; the stamp is in local time.
  std::tm tm{};
  ::localtime_r(&t, &tm);
  char text[64];
  std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d-%03d", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
  return text;
}

}  // namespace

std::string BackupStamp() {
  return Stamp();
}

const char* DataSetName(int code) {
  switch (code) {
    case kSetCard:
      return "card";
    case kSetInternal:
      return "internal";
    default:
      return "current";
  }
}

// The folder is derived from the environment on each call and is not created here.
std::string BackupStore::DefaultFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::string base;
  // A relative XDG_DATA_HOME is ignored. An unset or empty HOME falls back to the working
  // directory.
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home && home[0] ? home : ".") + "/.local/share";
  }
  return base + "/korvan-remote/backups";
}

bool BackupStore::CheckFolder(std::string& error) const {
  std::error_code ec;
  // Passing ec stops status from throwing; a path that cannot be examined counts as missing and is
  // then created.
  const fs::file_status status = fs::status(folder_, ec);
  if (fs::exists(status) && !fs::is_directory(status)) {
    error = "the backup folder " + folder_ + " is not a folder";
    return false;
  }
  if (!fs::exists(status)) {
    // The reason is the system's: a parent that is a file, or one that cannot be written.
    std::error_code made;
    fs::create_directories(folder_, made);
    if (made || !fs::is_directory(folder_, ec)) {
      error = "the backup folder " + folder_ + " cannot be created" +
              (made ? ": " + made.message() : std::string());
      return false;
    }
  }
  // Write and search permission are both needed to create a file inside the folder.
  if (::access(folder_.c_str(), W_OK | X_OK) != 0) {
    error = "the backup folder " + folder_ + " is write protected";
    return false;
  }
  return true;
}

std::string BackupStore::Keep(const std::string& prefix, int fileType,
                              std::span<const uint8_t> bytes, std::string& error) const {
  if (!CheckFolder(error)) return {};
  std::error_code ec;
  const std::string ext = ExtensionOf(fileType);
  // symlink_status also counts a dangling link as a taken name. Each retry takes a fresh stamp as
  // well as the counter.
  std::string path = folder_ + "/" + prefix + "-" + Stamp() + "." + ext;
  // Two copies in the same millisecond get a counter rather than overwrite each other.
  for (int n = 2; fs::symlink_status(path, ec).type() != fs::file_type::not_found; ++n)
    path = folder_ + "/" + prefix + "-" + Stamp() + "-" + std::to_string(n) + "." + ext;
  // On failure error holds the reason and nothing is pruned.
  if (SaveFileAtomically(path, bytes, error) != FileFault::None) return {};
  // Pruning runs only after a successful write, so a failed backup never deletes older copies.
  Prune(prefix, ext, path);
  return path;
}

void BackupStore::Prune(const std::string& prefix, const std::string& ext,
                        const std::string& keep) const {
  struct Copy {
    fs::file_time_type written;
    std::string name;
  };
  std::error_code ec;
  std::vector<Copy> mine;
  const std::string head = prefix + "-";
  const std::string kept = fs::path(keep).filename().string();
  for (const auto& entry : fs::directory_iterator(folder_, ec)) {
    const std::string name = entry.path().filename().string();
    // Only names of the form prefix-<digit>... with the same extension count. So prefix "unit1"
    // does not pick up "unit1-internal-...", whose character after the dash is a letter. The file
    // just kept is never listed.
    if (name == kept || name.rfind(head, 0) != 0 || name.size() <= head.size() ||
        !std::isdigit(static_cast<unsigned char>(name[head.size()])) ||
        entry.path().extension() != "." + ext || !entry.is_regular_file(ec))
      continue;
    mine.push_back({entry.last_write_time(ec), name});
  }
  // Oldest first by the time they were written (a clock set back or a copied file can give a
  // name that sorts out of time order); the copy just written always stays.
  std::sort(mine.begin(), mine.end(), [](const Copy& a, const Copy& b) {
    // The name breaks ties between equal write times, so the order is stable.
    return a.written != b.written ? a.written < b.written : a.name < b.name;
  });
  // Removes size - kLimit + 1 of the older copies, leaving kLimit - 1 plus the new one. With 50
  // older copies only i = 0, the oldest, goes. Written without subtraction so a short list cannot
  // wrap. Failed removals are ignored.
  for (size_t i = 0; i + kLimit < mine.size() + 1; ++i)
    fs::remove(folder_ + "/" + mine[i].name, ec);
}

}  // namespace korvan
