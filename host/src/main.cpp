// Start-up: assemble the application context, open the one window and run
// until the page destroys it.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "commands.h"
#include "context.h"
#include "host.h"

namespace {

// Start-up failures stop the process at once, with nothing unwound and no
// further page or host code run.
[[noreturn]] void stop(const std::string& message) {
  std::fputs((message + "\n").c_str(), stderr);
  std::fflush(stderr);
  std::abort();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace wendra;
  const std::vector<std::string> args(argv + 1, argv + argc);
  bool automation = false;
  for (const std::string& arg : args) automation = automation || arg == "--automation";

  std::unique_ptr<Shell> shell = makePlatformShell(automation);
  CommandTable table;
  addFileCommands(table, CommandEnv{args, xdgDataHome});
  Host host(*shell, std::move(table));

  AppContext context;
  if (!runWithLargeStack([](void* out) { *static_cast<AppContext*>(out) = buildAppContext(); }, &context)) {
    stop("unable to create thread with 8MiB stack");
  }

  if (Result<Unit> opened = shell->open(context, host); !opened) stop("error while running Wendra: " + opened.error());
  if (Result<Unit> ran = shell->run(); !ran) stop("error while running Wendra: " + ran.error());
  return 0;
}
