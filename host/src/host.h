// The host behind the window shell: checks where IPC requests come from,
// dispatches them through the command table, keeps the page's event
// subscriptions and decides what a close request does.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "ipc.h"
#include "shell.h"

namespace wendra {

// Which events the page listens to, so that a close request is handed to the
// page only when it has a handler for it.
class EventHub {
 public:
  long listen(const std::string& event);
  void unlisten(const std::string& event, long id);
  bool hasListeners(std::string_view event) const;
  void clear() { listeners_.clear(); }

 private:
  std::map<std::string, std::set<long>, std::less<>> listeners_;
  long next_ = 1;
};

class Host final : public ShellDelegate {
 public:
  // Registers the window, dialog, event and application commands on the
  // shell; table already holds the file and data commands.
  Host(Shell& shell, CommandTable table);

  void onIpc(std::string_view origin, const Request& request, const Reply& reply) override;
  bool onCloseRequested() override;
  void onResized(Size size) override;
  bool onMenuKey() override;
  void onPageLoad() override { events_.clear(); }

  const CommandTable& commands() const { return table_; }

 private:
  void addWindowCommands();
  void addDialogCommands();
  void addEventCommands();

  Shell& shell_;
  CommandTable table_;
  EventHub events_;
};

}  // namespace wendra
