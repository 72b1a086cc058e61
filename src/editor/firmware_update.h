#pragma once
// Replacing the unit's program with a ".bin" image: chosen, read, confirmed, then sent block by
// block as kind 2; when the last block is out the user is told to restart the unit.

namespace korvan {

class Editor;

// Asks for the file; after the confirmation keeps the unit's three data sets in the backup
// folder, then sends block 0. Failures show the error dialog.
void StartFirmwareUpdate(Editor& editor);
// Run when the last block of a program image is out: the restart message, then where the
// backups went.
void FinishFirmwareUpdate(Editor& editor);

}  // namespace korvan
