#pragma once

// The running test's run as the replay engine and the recording files take it (RunStart.h), for
// programs that save or replay it (the headless driver's --record).

#include "RunStart.h"

namespace skyrig {

// The scene text the running test's run started from (the authored scene's when it has edits),
// its first settings, its command log and the texts its reads of the scene took. A test built in
// code gives no scene path.
RunStart ShellRunStart();

}  // namespace skyrig
