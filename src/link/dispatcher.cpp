/*
 * Routes each received frame by the byte at kCommandOffset. An identity reply must be complete, is
 * offered to the owner's hooks first, and otherwise finishes a running search. A search echo
 * reaches discovery only while the search is pending. The status, parameter, block and file
 * commands go to their LinkHooks entries. Anything else, or a frame too short to hold a command
 * byte, is dropped.
 */
#include "link/dispatcher.h"

#include "link/sysex.h"

namespace korvan {

void Dispatcher::Dispatch(std::span<const uint8_t> frame) {
  if (frame.size() <= kCommandOffset) return;
  switch (frame[kCommandOffset]) {
    case SYSEX_IDENTITY:
      if (!Discovery::IsCompleteIdentity(frame)) {
        log_.Print("Comm Error: identity reply of %d bytes ignored",
                   static_cast<int>(frame.size()));
        return;
      }
      // A reply the owner takes leaves the search state untouched.
      if (hooks_.TakeIdentityReply(frame)) return;
      // After its search has ended a reply changes nothing: the dialog shows what the search
      // concluded.
      if (!discovery_.SearchRunning()) {
        log_.Print("Identity reply after the search ignored");
        return;
      }
      // Clearing this also makes any later SYSEX_SEARCH echo a no-op.
      discovery_.searchPending = false;
      log_.Print("Connected thru COM port %d", port_.openedPort);
      discovery_.linkKind = 1;
      discovery_.OnIdentityReply(frame);
      return;
    case SYSEX_SEARCH:
      if (discovery_.searchPending) discovery_.OnSearchEcho();
      return;
    case SYSEX_STATUS:
      hooks_.OnStatusFrame(frame);
      return;
    case SYSEX_PARAM_CHANGES:
      hooks_.OnParamChangesFrame(frame);
      return;
    case SYSEX_DATA_BLOCK:
      hooks_.OnDataBlockFrame(frame);
      return;
    case SYSEX_ENTRY_LIST:
      hooks_.OnEntryListFrame(frame);
      return;
    case SYSEX_BLOCK_REQUEST:
      hooks_.OnBlockRequestFrame(frame);
      return;
    case SYSEX_FILE_REQUEST:
      hooks_.OnFileRequestFrame(frame);
      return;
    default:
      return;
  }
}

}  // namespace korvan
