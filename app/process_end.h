// Ending the command line's process once a print is done.
#pragma once

namespace tabulon::app {

// Flushes the standard streams, closes the profile (its journal goes into
// the database as at any close) and ends the process with `status` without
// running destructors and exit handlers: the document's pages, the font
// caches and the like would only be freed piece by piece for the system to
// drop the whole address space right after. Built with the address or
// leak sanitizer it returns `status` instead, so that the ordinary exit
// runs and leaks are still reported.
int endProcessAfterPrint(int status);

}  // namespace tabulon::app
