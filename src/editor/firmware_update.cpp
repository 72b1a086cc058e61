#include "editor/firmware_update.h"

#include "editor/backup_report.h"
#include "editor/connect_dialog.h"
#include "editor/editor.h"
#include "transfer/block_stream.h"
#include "transfer/file_kind.h"
#include "transfer/transfers.h"

namespace korvan {

void StartFirmwareUpdate(Editor& editor) {
  Transfers& t = editor.transfers();
  Filer& s = t.sender;
  editor.Log("ProgUpdate..");
  s.error = 0;
  s.medium = kMediumDisk;
  const std::string name = editor.ui().AskOpenFile(
      FileDialogOf(kFileProgram, "Update Korvan with file...", s.fileName));
  if (name.empty()) {
    s.error = kFilerNoFile;
  } else {
    s.fileName = name;
    s.fileType = FileKindOf(name);
    if (s.fileType != kFileProgram) s.error = kFilerIllegalData;
  }
  if (!s.error) s.Load();
  const bool empty = !s.error && s.size == 0;
  // An image the block protocol cannot carry is refused before anything is backed up or sent.
  if (!s.error && !empty && !BlockProtocolCarries(s.size)) s.error = kFilerIllegalData;
  if (!s.error && editor.ui().MessageBox("This will overwrite the Korvan\nwith a new program",
                                         MsgIcon::Question, MsgButtons::OkCancel) != MsgResult::Ok)
    s.error = kFilerNoFile;
  if (!s.error && empty) {
    // Confirmed, but there is nothing to send: the send stops with its own words.
    s.medium = kMediumSerial;
    s.error = kFilerNoFile;
  }
  if (s.error) {
    s.ReportError(true);
    return;
  }
  editor.SetBusy(true);
  editor.connect().updateBackups = {};
  // The unit's three data sets are kept before its program is replaced. A copy that cannot be
  // written, or a unit that does not send one, ends the update with a message: the program is
  // then not sent.
  editor.connect().BackUpUnitThen(kSetCard | kSetInternal | kSetCurrent, [&editor] {
    // The backup named its data sets in the progress window; what follows is the update.
    editor.ui().ProgressCaption("Updating Software..");
    editor.connect().updateBackups = editor.connect().LastBackups();
    Transfers& tr = editor.transfers();
    tr.stopServing = false;
    tr.sender.medium = kMediumSerial;
    tr.sender.blockNo = 0;
    tr.ServeBlockRequest(kFileProgram, 0);
  });
}

void FinishFirmwareUpdate(Editor& editor) {
  Ui& ui = editor.ui();
  ui.BusyCursor(false);
  ui.MessageBox("Please Restart the Korvan", MsgIcon::Question, MsgButtons::Ok);
  editor.SetRemoteMode(0);
  // Where the unit's data sets went, for after the restart (an update started elsewhere, as
  // korvan-tool's, tells of its backups itself).
  const std::string report = UpdateBackupReport(editor.connect().updateBackups);
  editor.connect().updateBackups = {};
  if (!report.empty()) ui.MessageBox(report, MsgIcon::Information, MsgButtons::Ok);
  editor.SetBusy(false);
}

}  // namespace korvan
