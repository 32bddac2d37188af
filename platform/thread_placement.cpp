/*
 * Copies the calling thread's scheduling policy and priority into the process's default thread
 * attributes and marks them as explicit instead of inherited.
 */
#include "platform/thread_placement.h"

#include <pthread.h>
#include <sched.h>

namespace tabulon::platform {

bool createThreadsOffCreatorsCore() {
  sched_param priority{};
  int policy = SCHED_OTHER;
  if (pthread_getschedparam(pthread_self(), &policy, &priority) != 0) return false;
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  // The default is replaced last, so a failure in an earlier step leaves it untouched.
  const bool set = pthread_attr_setinheritsched(&attributes, PTHREAD_EXPLICIT_SCHED) == 0 &&
                   pthread_attr_setschedpolicy(&attributes, policy) == 0 &&
                   pthread_attr_setschedparam(&attributes, &priority) == 0 &&
                   pthread_setattr_default_np(&attributes) == 0;
  pthread_attr_destroy(&attributes);
  return set;
}

}  // namespace tabulon::platform
