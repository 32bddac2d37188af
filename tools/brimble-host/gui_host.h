// The --gui mode of brimble-host: the same calls inside a Qt application
// with a window, so that plug-ins that act on the host's windows or show
// Qt boxes can be driven. Gets brimble-host's whole command line.
#pragma once

namespace brimble::host {

int runGuiHost(int argc, char** argv);

}  // namespace brimble::host
