// A failed invariant stops the fuzzer with a message.
#pragma once

#include <cstdio>
#include <cstdlib>

// The do/while wrapper makes the check one statement, so it can follow an unbraced if or for.
// Unlike assert, it stays active when NDEBUG is defined.
#define FUZZ_CHECK(cond)                                                       \
  do {                                                                         \
    if (!(cond)) {                                                             \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                            \
    }                                                                          \
  } while (0)
