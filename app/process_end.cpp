/*
 * Finishes a print run either by explicit clean-up and an immediate exit, or, in sanitizer builds,
 * by handing the status back.
 */
#include "app/process_end.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "document/profile.h"

#if defined(__SANITIZE_ADDRESS__)
#define TABULON_LEAKS_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define TABULON_LEAKS_CHECKED 1
#endif
#endif

namespace tabulon::app {

int endProcessAfterPrint(int status) {
#ifdef TABULON_LEAKS_CHECKED
  return status;
#else
  // _Exit need not flush buffered output, so it is written out here first.
  std::cout.flush();
  std::cerr.flush();
  std::clog.flush();
  std::fflush(nullptr);
  document::closeApplicationProfile();
  std::_Exit(status);
#endif
}

}  // namespace tabulon::app
