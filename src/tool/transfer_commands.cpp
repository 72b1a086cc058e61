// korvan-tool pull, push and update: data sets and program images between a file and a unit.

#include <unistd.h>

#include <iostream>

#include "tool/commands.h"
#include "tool/port_option.h"
#include "tool/unit_session.h"
#include "transfer/backup_store.h"
#include "transfer/block_stream.h"
#include "transfer/file_kind.h"
#include "core/safe_file.h"
#include "transfer/transfers.h"

namespace korvan::tool {
namespace {

// Options of pull, push and update; each command reads only its own fields, and an empty backupDir
// means the default folder.
struct TransferOptions {
  std::string port;
  std::string set;
  std::string file;
  int device = 0;
  bool yes = false;
  bool noBackup = false;
  bool stats = false;
  std::string backupDir;
  std::string logDir;
};

// On failure, prints the reason after the command name and leaves the caller to return 1.
bool ReadFile(const char* cmd, const std::string& path, std::vector<uint8_t>& out) {
  std::string error;
  if (ReadRegularFile(path, out, error) == FileFault::None) return true;
  std::cerr << "korvan-tool " << cmd << ": " << error << '\n';
  return false;
}

// What a copy needs before anything is sent: a folder that can take it.
bool BackupFolderUsable(const char* cmd, const std::optional<std::string>& folder) {
  // No folder, as with --no-backup, needs no check.
  std::string error;
  if (!folder || BackupStore(*folder).CheckFolder(error)) return true;
  std::cerr << "korvan-tool " << cmd << ": the unit's copy cannot be kept: " << error
            << "; nothing sent (--no-backup goes on without a copy)\n";
  return false;
}

// The image must read as the data set it claims to be: it is unpacked into a scratch editor.
bool Readable(int code, const std::vector<uint8_t>& image) {
  // A silent editor of its own, discarded after the check, so the check shares nothing with the
  // session that later sends.
  SilentUi ui;
  EventLoop loop;
  Editor scratch(ui, loop);
  Filer f(scratch.chunks(), scratch.ui(), scratch.texter());
  f.fileType = Transfers::FileTypeOf(code);
  // Card sets are unpacked as from disk, the others as from the serial line.
  f.medium = code == kSetCard ? kMediumDisk : kMediumSerial;
  f.buffer = image;
  f.size = static_cast<unsigned>(image.size());
  f.Unpack();
  // An empty image fails even when unpacking reports no error.
  return !image.empty() && f.error == 0;
}

// nullopt turns backups off; otherwise --backup-dir is used, or the default folder when it is
// empty.
std::optional<std::string> BackupFolder(const TransferOptions& o) {
  if (o.noBackup) return std::nullopt;
  return o.backupDir.empty() ? BackupStore::DefaultFolder() : o.backupDir;
}

// Reports each backup file kept, and each set with no backup because the unit sent no presets for
// it.
void PrintBackups(const UnitSession& s, const char* cmd) {
  for (const std::string& path : s.BackupsKept())
    std::cerr << "korvan-tool " << cmd << ": backup kept in " << path << '\n';
  for (int code : s.BackupsSkipped())
    std::cerr << "korvan-tool " << cmd << ": the unit sent no " << DataSetName(code)
              << " presets (no card); there is no " << DataSetName(code) << " backup\n";
}

// Checks the file kind and whether the target can be saved before connecting. Only an image that
// unpacks is written.
int RunPull(const TransferOptions& o) {
  const int code = DataSetCode(o.set);
  // Current needs a set file and the banks need a bank file; a mismatch is a usage error and
  // returns 2.
  if (FileKindOf(o.file) != Transfers::FileTypeOf(code)) {
    std::cerr << "korvan-tool pull: " << o.file << " is not a "
              << (code == kSetCurrent ? "set (.xpc)" : "bank (.kvn)") << " file\n";
    return 2;
  }
  std::string error;
  if (CheckSaveTarget(o.file, error) != FileFault::None) {
    std::cerr << "korvan-tool pull: " << error << '\n';
    return 1;
  }
  // A pull takes no backup, so no backup folder is given.
  UnitSession s(std::nullopt, LogFolder(o.logDir));
  if (!s.Connect(o.port, o.device, error)) {
    std::cerr << "korvan-tool pull: " << error << '\n';
    return 1;
  }
  std::vector<uint8_t> image;
  if (!s.Pull(code, image, error)) {
    std::cerr << "korvan-tool pull: " << error << '\n';
    return 1;
  }
  // Stats are printed even when the image then proves unreadable.
  if (o.stats) std::cerr << s.StatsLine() << '\n';
  if (!Readable(code, image)) {
    std::cerr << "korvan-tool pull: the unit's " << DataSetName(code)
              << " data set has illegal data; nothing written\n";
    return 1;
  }
  if (SaveFileAtomically(o.file, image, error) != FileFault::None) {
    std::cerr << "korvan-tool pull: " << error << '\n';
    return 1;
  }
  return 0;
}

// Every check on the file and the consent come before the unit is searched. Unless --no-backup is
// given, the unit's copy is kept before anything is sent.
int RunPush(const TransferOptions& o) {
  const int code = DataSetCode(o.set);
  std::vector<uint8_t> image;
  if (FileKindOf(o.file) != Transfers::FileTypeOf(code)) {
    std::cerr << "korvan-tool push: " << o.file << " is not a "
              << (code == kSetCurrent ? "set (.xpc)" : "bank (.kvn)") << " file\n";
    return 2;
  }
  if (!ReadFile("push", o.file, image)) return 1;
  if (image.empty()) {
    std::cerr << "korvan-tool push: " << o.file << ": No File Loaded\n";
    return 1;
  }
  if (!Readable(code, image)) {
    std::cerr << "korvan-tool push: " << o.file << ": File has Illegal data\n";
    return 1;
  }
  // Overwriting a bank needs consent: --yes, or y, Y or yes typed at a terminal. Without a
  // terminal and without --yes the push stops with 1. The current set needs none.
  if (code != kSetCurrent && !o.yes) {
    bool ok = false;
    if (::isatty(STDIN_FILENO) == 1) {
      std::cerr << "KVN-presets will be overwritten! Continue? [y/N] ";
      std::string answer;
      std::getline(std::cin, answer);
      ok = answer == "y" || answer == "Y" || answer == "yes";
    } else {
      std::cerr << "korvan-tool push: KVN-presets will be overwritten! (give --yes)\n";
    }
    if (!ok) return 1;
  }
  // The folder is checked before connecting, so an unusable folder stops the push before any
  // search.
  if (!BackupFolderUsable("push", BackupFolder(o))) return 1;
  UnitSession s(BackupFolder(o), LogFolder(o.logDir));
  std::string error;
  if (!s.Connect(o.port, o.device, error)) {
    std::cerr << "korvan-tool push: " << error << '\n';
    return 1;
  }
  if (!o.noBackup) {
    // Backups already kept are reported even when the backup as a whole fails.
    const bool kept = s.BackUp(code, error);
    PrintBackups(s, "push");
    if (!kept) {
      std::cerr << "korvan-tool push: the unit's copy could not be kept (" << error
                << "); nothing sent\n";
      return 1;
    }
  }
  if (!s.Push(code, image, error)) {
    std::cerr << "korvan-tool push: " << error << '\n';
    return 1;
  }
  if (o.stats) std::cerr << s.StatsLine() << '\n';
  return 0;
}

int RunUpdate(const TransferOptions& o) {
  // A wrong file kind here is reported as illegal data and returns 1, not the usage code 2 that
  // pull and push return.
  if (FileKindOf(o.file) != kFileProgram) {
    std::cerr << "korvan-tool update: " << o.file << ": File has Illegal data\n";
    return 1;
  }
  std::vector<uint8_t> image;
  if (!ReadFile("update", o.file, image)) return 1;
  // Refused before anything is backed up or sent: an empty image would never end, a larger one
  // than the block numbers reach would wrap.
  if (image.empty()) {
    std::cerr << "korvan-tool update: " << o.file << " is empty; nothing sent\n";
    return 1;
  }
  if (!BlockProtocolCarries(image.size())) {
    std::cerr << "korvan-tool update: " << o.file
              << " is too large for the block protocol (at most " << kMaxBlockCount
              << " blocks); nothing sent\n";
    return 1;
  }
  // Update never prompts: without --yes it always stops after the file checks.
  if (!o.yes) {
    std::cerr << "korvan-tool update: This will overwrite the Korvan with a new program "
                 "(give --yes)\n";
    return 1;
  }
  if (!BackupFolderUsable("update", BackupFolder(o))) return 1;
  UnitSession s(BackupFolder(o), LogFolder(o.logDir));
  std::string error;
  if (!s.Connect(o.port, o.device, error)) {
    std::cerr << "korvan-tool update: " << error << '\n';
    return 1;
  }
  if (!o.noBackup) {
    // Before a program is replaced, the card, internal and current sets are all backed up in one
    // request.
    const bool kept = s.BackUp(kSetCard | kSetInternal | kSetCurrent, error);
    PrintBackups(s, "update");
    if (!kept) {
      std::cerr << "korvan-tool update: the unit's data sets could not be kept (" << error
                << "); nothing sent\n";
      return 1;
    }
  }
  std::string message;
  if (!s.Update(image, message, error)) {
    std::cerr << "korvan-tool update: " << error << '\n';
    return 1;
  }
  if (o.stats) std::cerr << s.StatsLine() << '\n';
  // The last message box of the update, printed only on success.
  std::cerr << message << '\n';
  return 0;
}

void AddCommon(CLI::App* cmd, TransferOptions& o) {
  AddPortOption(cmd, o.port);
  // --device lets the search end as soon as that unit has answered.
  cmd->add_option("--device", o.device, "the unit (1..16); go on as soon as it has answered")
      ->check(CLI::Range(1, 16));
  cmd->add_flag("--stats", o.stats, "print 'transfer SENT RECEIVED SECONDS' on stderr");
  AddLogOption(cmd, o.logDir);
}

void AddBackupOptions(CLI::App* cmd, TransferOptions& o) {
  cmd->add_flag("--no-backup", o.noBackup, "do not keep the unit's copy first");
  cmd->add_option("--backup-dir", o.backupDir,
                  "backup folder (default $XDG_DATA_HOME/korvan-remote/backups)");
}

}  // namespace

void AddPullCommand(CLI::App& app, int& rc) {
  // The options are owned through a shared_ptr captured by the callback, so they outlive this
  // function.
  auto o = std::make_shared<TransferOptions>();
  CLI::App* cmd = app.add_subcommand("pull", "Receive a data set from a unit into a file");
  AddCommon(cmd, *o);
  cmd->add_option("--set", o->set, "current, internal or card")
      ->required()
      ->check(CLI::IsMember({"current", "internal", "card"}));
  cmd->add_option("-o", o->file, "the file to write (.xpc for current, .kvn for the banks)")
      ->required();
  cmd->callback([o, &rc] { rc = RunPull(*o); });
}

void AddPushCommand(CLI::App& app, int& rc) {
  auto o = std::make_shared<TransferOptions>();
  CLI::App* cmd = app.add_subcommand("push", "Send a file's data set to a unit");
  AddCommon(cmd, *o);
  AddBackupOptions(cmd, *o);
  cmd->add_option("--set", o->set, "current, internal or card")
      ->required()
      ->check(CLI::IsMember({"current", "internal", "card"}));
  cmd->add_option("FILE", o->file, "the set (.xpc) or bank (.kvn) to send")->required();
  cmd->add_flag("--yes", o->yes, "overwrite the unit's presets without asking");
  cmd->callback([o, &rc] { rc = RunPush(*o); });
}

void AddUpdateCommand(CLI::App& app, int& rc) {
  auto o = std::make_shared<TransferOptions>();
  CLI::App* cmd = app.add_subcommand("update", "Replace a unit's program with a .bin image");
  AddCommon(cmd, *o);
  AddBackupOptions(cmd, *o);
  cmd->add_option("FILE", o->file, "the program image (.bin)")->required();
  cmd->add_flag("--yes", o->yes, "confirm the overwrite of the unit's program");
  cmd->callback([o, &rc] { rc = RunUpdate(*o); });
}

}  // namespace korvan::tool
