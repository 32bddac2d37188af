// Starting a helper thread without stopping the caller.
//
// A thread is put on its creator's core when it is created. A caller that
// has used up its time slice is then switched out for the new thread and
// waits, runnable, until another core happens to take one of the two over
// (up to a few milliseconds on a busy machine). Threads created with
// explicit scheduling attributes start held until their creator has set
// them; when released they are woken like any waiting thread, which puts
// them on an idle core, and the creator keeps its core.
#pragma once

namespace tabulon::platform {

// Sets the process's default thread attributes (used by std::thread) to
// explicit scheduling with the caller's own policy and priority, so every
// thread created afterwards starts that way. Call it before any other
// thread runs. False (nothing changed) when the system refuses.
bool createThreadsOffCreatorsCore();

}  // namespace tabulon::platform
