// libcups, loaded the first time the program talks to the print system.
// Most runs print to a file and never need a scheduler; loading the
// library with its dependencies (TLS, Kerberos, DNS-SD) costs more than
// the rest of such a run's start-up, so it is not linked.
#pragma once

#include <cups/cups.h>
#include <cups/pwg.h>

namespace tabulon::platform {

struct CupsLibrary {
  decltype(&::cupsServer) server;
  decltype(&::ippPort) port;
  decltype(&::cupsEncryption) encryption;
  decltype(&::httpConnect2) connect;
  decltype(&::httpClose) close;
  decltype(&::cupsGetDests2) getDests;
  decltype(&::cupsFreeDests) freeDests;
  decltype(&::cupsGetDest) getDest;
  decltype(&::cupsCopyDestInfo) copyDestInfo;
  decltype(&::cupsFreeDestInfo) freeDestInfo;
  decltype(&::cupsGetDestMediaDefault) mediaDefault;
  decltype(&::cupsGetDestMediaBySize) mediaBySize;
  decltype(&::cupsGetDestMediaCount) mediaCount;
  decltype(&::cupsGetDestMediaByIndex) mediaByIndex;
  decltype(&::cupsFindDestDefault) findDestDefault;
  decltype(&::ippGetString) ippString;
  decltype(&::ippGetCollection) ippCollection;
  decltype(&::ippFindAttribute) ippFind;
  decltype(&::ippGetInteger) ippInteger;
  decltype(&::pwgMediaForPWG) mediaForPwg;
  decltype(&::cupsAddOption) addOption;
  decltype(&::cupsFreeOptions) freeOptions;
  decltype(&::cupsPrintFile2) printFile;
  decltype(&::cupsLastErrorString) lastErrorString;
};

// The library, or nullptr when it cannot be loaded.
const CupsLibrary* cupsLibrary();

// False when no scheduler can answer: none is configured (CUPS_SERVER,
// client.conf) and the default places (the local socket, the IPP port on
// the loopback addresses) refuse at once. True means "ask libcups".
bool cupsSchedulerMayAnswer();

}  // namespace tabulon::platform
