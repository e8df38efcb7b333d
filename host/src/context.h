// The application context that start-up assembles before the window exists.
#pragma once

#include <string>

#include "shell.h"

namespace wendra {

// The policy every served page runs under. connect-src names the ipc scheme
// and the origin at which the web view carries IPC requests. No script-src:
// the shell's injected scripts are user scripts, which the policy does not
// govern, so scripts fall back to default-src 'self'.
std::string contentSecurityPolicy();

AppContext buildAppContext();

// Runs build on a new thread with an 8 MiB stack and waits for it. False when
// the thread could not be started.
bool runWithLargeStack(void (*build)(void*), void* data);

}  // namespace wendra
