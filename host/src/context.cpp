/*
 * Puts together the AppContext, with its window settings, page files, scripts, policy and icon,
 * and can run a function on a thread with a larger stack while the caller waits.
 */
#include "context.h"

#include <pthread.h>

#include "icon.h"

namespace wendra {

std::string contentSecurityPolicy() {
  return "default-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data: blob:; connect-src ipc: " +
         std::string(kIpcOrigin) + "; font-src 'self' data:";
}

AppContext buildAppContext() {
  return AppContext{WindowConfig{}, embeddedPageFiles(), injectedScripts(), contentSecurityPolicy(), programIcon()};
}

bool runWithLargeStack(void (*build)(void*), void* data) {
  struct Job {
    void (*build)(void*);
    void* data;
  } job{build, data};
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return false;
  const bool sized = pthread_attr_setstacksize(&attr, 8u << 20) == 0;
  pthread_t thread;
  const bool started = sized && pthread_create(
                                    &thread, &attr,
                                    [](void* j) -> void* {
                                      auto* job = static_cast<Job*>(j);
                                      job->build(job->data);
                                      return nullptr;
                                    },
                                    &job) == 0;
  pthread_attr_destroy(&attr);
  // The join keeps job alive for as long as the thread needs it: job is a local of this call, and
  // the thread reads it through a pointer.
  return started && pthread_join(thread, nullptr) == 0;
}

}  // namespace wendra
