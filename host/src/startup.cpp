#include "startup.h"

#include <cstdio>
#include <cstdlib>

#include "commands.h"
#include "context.h"
#include "files.h"
#include "host.h"

namespace wendra {

namespace {

// Start-up failures stop the process at once, with nothing unwound and no
// further page or host code run. They are the user's situation (no display, say),
// not a fault of the program, so the process exits with a failure status instead of
// aborting with a core dump.
[[noreturn]] void stop(const std::string& message) {
  std::fputs((message + "\n").c_str(), stderr);
  std::fflush(stderr);
  std::_Exit(EXIT_FAILURE);
}

}  // namespace

int startHost(const std::vector<std::string>& args, const std::function<void(AppContext&)>& adjust) {
  bool automation = false;
  for (const std::string& arg : args) automation = automation || arg == "--automation";

  std::unique_ptr<Shell> shell = makePlatformShell(automation);
  const std::unique_ptr<Files> files = makePlatformFiles();
  CommandTable table;
  addFileCommands(table, CommandEnv{args, *files});
  Host host(*shell, std::move(table));

  AppContext context;
  if (!runWithLargeStack([](void* out) { *static_cast<AppContext*>(out) = buildAppContext(); }, &context)) {
    stop("unable to create thread with 8MiB stack");
  }
  if (adjust) adjust(context);

  if (Result<Unit> opened = shell->open(context, host); !opened) stop("error while running Wendra: " + opened.error());
  if (Result<Unit> ran = shell->run(); !ran) stop("error while running Wendra: " + ran.error());
  return 0;
}

}  // namespace wendra
