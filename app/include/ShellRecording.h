#pragma once

// The running test's run as the replay engine and the recording files take it (RunStart.h), for
// programs that save or replay it (the headless driver's --record).

#include <string>

#include "RecordingFile.h"
#include "RunStart.h"

namespace skyrig {

// The scene text the running test's run started from (the authored scene's when it has edits),
// its first settings, its command log and the texts its reads of the scene took. A test built in
// code gives no scene path.
RunStart ShellRunStart();

// Opens a recording on the timeline of the running row (which plays the recording's scene): its
// run is replayed from its start, each step checked against the recording's check values and
// recorded on the timeline, and the replayed test becomes the running test, paused at the
// recording's last step, ready to be looked through or run on. False, with the reason, when it
// cannot be replayed or parts from its check values; the running test then stays.
bool ShellOpenRecording(const RecordingFile& recording, std::string* error);

}  // namespace skyrig
