/*
 * Turns the page's IPC requests into calls on the shell, and the shell's window events into events
 * for the page. The constructor fills the command table with handlers that hold this Host; from
 * then on a request passes the origin check in onIpc, goes through the table's dispatch to its
 * handler and comes back through reply. Window queries read the shell's state at the moment they
 * are asked, while dialogs answer from a callback handed to the shell. The event hub joins the two
 * directions: the listen and unlisten commands change it, and the close, resize and menu-key hooks
 * consult it before they emit.
 */
#include "host.h"

#include <cmath>
#include <optional>
#include <utility>

namespace wendra {

namespace {

Json point(Point p) { return {{"x", p.x}, {"y", p.y}}; }
Json size(Size s) { return {{"width", s.width}, {"height", s.height}}; }
Json monitor(const std::optional<Monitor>& m) {
  // An unknown monitor is a JSON null, not an empty object.
  if (!m) return nullptr;
  return {{"name", m->name}, {"position", point(m->position)}, {"size", size(m->size)}, {"scaleFactor", m->scaleFactor}};
}

// A missing key and a value of another type both give an empty string, so a caller that must tell
// them apart has to declare the argument as required in its ArgSpec.
std::string stringArg(const Request& request, std::string_view key) {
  const Json& args = request.args();
  const auto it = args.find(key);
  return it != args.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Dialog options come from the page's caller; entries of the wrong shape are
// passed over rather than failing the dialog.
std::vector<FileFilter> filtersFrom(const Json& options) {
  // Given [{"name": "Text", "extensions": ["txt", 5]}, {"extensions": ["md"]}], the result is the
  // single filter Text with txt: the number is dropped, and so is the nameless entry.
  std::vector<FileFilter> filters;
  const auto list = options.find("filters");
  if (list == options.end() || !list->is_array()) return filters;
  for (const Json& f : *list) {
    // The order of the tests matters: operator[] on a const object is undefined for an absent key,
    // so contains has to come first.
    if (!f.is_object() || !f.contains("name") || !f["name"].is_string()) continue;
    FileFilter filter{f["name"].get<std::string>(), {}};
    // A filter without a usable extension list is still kept, with no extensions.
    if (const auto exts = f.find("extensions"); exts != f.end() && exts->is_array()) {
      for (const Json& e : *exts) {
        if (e.is_string()) filter.extensions.push_back(e.get<std::string>());
      }
    }
    filters.push_back(std::move(filter));
  }
  return filters;
}

std::string defaultPathFrom(const Json& options) {
  const auto it = options.find("defaultPath");
  return it != options.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

long EventHub::listen(const std::string& event) {
  // One counter serves all events: a first listener for "resized" gets 1 and a next one for
  // "menu-key" gets 2. EventHub::clear leaves the counter alone, so an id from before a page load
  // cannot match a later listener.
  const long id = next_++;
  listeners_[event].insert(id);
  return id;
}

// An unknown event or id is ignored, so unlistening twice does no harm.
void EventHub::unlisten(const std::string& event, long id) {
  const auto it = listeners_.find(event);
  if (it == listeners_.end()) return;
  it->second.erase(id);
  // hasListeners looks only for the key, so an emptied set must go; left behind, it would have
  // close requests handed to a page that no longer handles them.
  if (it->second.empty()) listeners_.erase(it);
}

bool EventHub::hasListeners(std::string_view event) const { return listeners_.find(event) != listeners_.end(); }

// The shell is held by reference and must outlive the Host. The registered handlers capture this,
// so a copy of the table is usable only while this Host exists.
Host::Host(Shell& shell, CommandTable table) : shell_(shell), table_(std::move(table)) {
  addWindowCommands();
  addDialogCommands();
  addEventCommands();
}

void Host::onIpc(std::string_view origin, const Request& request, const Reply& reply) {
  // The scheme handler sees requests from any page the web view may show;
  // only our own page may command the host.
  if (origin != kPageOrigin) {
    // Returning here keeps to one reply per request, and the table never sees the refused command.
    reply(fail("IPC request from origin " + std::string(origin.empty() ? "(none)" : origin) + " refused"));
    return;
  }
  table_.dispatch(request, reply);
}

// True means the page has been sent the event and the decision is left to it; false means nobody
// listens.
bool Host::onCloseRequested() {
  if (!events_.hasListeners("close-requested")) return false;
  shell_.emit("close-requested", nullptr);
  return true;
}

void Host::onResized(Size s) {
  if (events_.hasListeners("resized")) shell_.emit("resized", size(s));
}

bool Host::onMenuKey() {
  if (!events_.hasListeners("menu-key")) return false;
  shell_.emit("menu-key", nullptr);
  return true;
}

void Host::addWindowCommands() {
  using Action = void (Shell::*)();
  const std::pair<const char*, Action> actions[] = {
      {"window.minimize", &Shell::minimize},
      {"window.maximize", &Shell::maximize},
      {"window.unmaximize", &Shell::unmaximize},
      {"window.close", &Shell::requestClose},
      {"window.destroy", &Shell::destroy},
      {"window.start_dragging", &Shell::startMove},
  };
  for (const auto& [name, action] : actions) {
    // The member pointer is copied into the handler, since the actions array is gone once this
    // method returns.
    table_.addSync(name, {}, [this, action = action](const Request&) {
      (shell_.*action)();
      return answer(nullptr);
    });
  }
  const auto toggle = [this](const Request&) {
    // The state is read at each call, so a change made outside the page is taken into account.
    if (shell_.info().maximized) {
      shell_.unmaximize();
    } else {
      shell_.maximize();
    }
    return answer(nullptr);
  };
  table_.addSync("window.toggle_maximize", {}, toggle);
  // The drag region's double click.
  table_.addSync("window.internal_toggle_maximize", {}, toggle);
  table_.addSync("window.set_title", {{"title", ArgType::String}}, [this](const Request& r) {
    shell_.setTitle(stringArg(r, "title"));
    return answer(nullptr);
  });

  using Query = Json (*)(const WindowInfo&);
  // Captureless lambdas convert to plain function pointers only if the return type matches
  // exactly, hence the explicit Json on those that return a bare number, flag or string.
  const std::pair<const char*, Query> queries[] = {
      {"window.scale_factor", [](const WindowInfo& w) -> Json { return w.scaleFactor; }},
      {"window.inner_position", [](const WindowInfo& w) { return point(w.innerPosition); }},
      {"window.outer_position", [](const WindowInfo& w) { return point(w.outerPosition); }},
      {"window.inner_size", [](const WindowInfo& w) { return size(w.innerSize); }},
      {"window.outer_size", [](const WindowInfo& w) { return size(w.outerSize); }},
      {"window.is_fullscreen", [](const WindowInfo& w) -> Json { return w.fullscreen; }},
      {"window.is_minimized", [](const WindowInfo& w) -> Json { return w.minimized; }},
      {"window.is_maximized", [](const WindowInfo& w) -> Json { return w.maximized; }},
      {"window.is_focused", [](const WindowInfo& w) -> Json { return w.focused; }},
      {"window.is_decorated", [](const WindowInfo& w) -> Json { return w.decorated; }},
      {"window.is_resizable", [](const WindowInfo& w) -> Json { return w.resizable; }},
      {"window.is_maximizable", [](const WindowInfo& w) -> Json { return w.resizable; }},
      {"window.is_minimizable", [](const WindowInfo&) -> Json { return true; }},
      {"window.is_closable", [](const WindowInfo&) -> Json { return true; }},
      {"window.is_visible", [](const WindowInfo& w) -> Json { return w.visible; }},
      {"window.is_enabled", [](const WindowInfo&) -> Json { return true; }},
      {"window.is_always_on_top", [](const WindowInfo&) -> Json { return false; }},
      {"window.title", [](const WindowInfo& w) -> Json { return w.title; }},
      {"window.theme", [](const WindowInfo& w) -> Json { return w.theme; }},
      {"window.current_monitor", [](const WindowInfo& w) { return monitor(w.currentMonitor); }},
      {"window.primary_monitor", [](const WindowInfo& w) { return monitor(w.primaryMonitor); }},
      {"window.available_monitors",
       [](const WindowInfo& w) {
         // An explicit array, so that no monitors gives [] and not null.
         Json list = Json::array();
         for (const Monitor& m : w.monitors) list.push_back(monitor(m));
         return list;
       }},
      {"window.cursor_position", [](const WindowInfo& w) { return point(w.cursor); }},
      {"window.get_all_windows", [](const WindowInfo& w) -> Json { return Json::array({w.label}); }},
  };
  for (const auto& [name, query] : queries) {
    table_.addSync(name, {}, [this, query = query](const Request&) { return answer(query(shell_.info())); });
  }
  table_.addSync("window.monitor_from_point", {{"x", ArgType::Number}, {"y", ArgType::Number}},
                 [this](const Request& r) -> Answer {
                   // dispatch has already refused requests where x or y is absent or not a number,
                   // which makes the unchecked lookups valid.
                   const double x = r.args()["x"].get<double>();
                   const double y = r.args()["y"].get<double>();
                   for (const Monitor& m : shell_.info().monitors) {
                     // The far edges are excluded: with monitors 1920 wide at 0 and at 1920, x =
                     // 1920 belongs to the second alone. Where monitors overlap, the first in the
                     // list wins.
                     if (x >= m.position.x && x < m.position.x + m.size.width && y >= m.position.y &&
                         y < m.position.y + m.size.height) {
                       return answer(monitor(m));
                     }
                   }
                   return answer(nullptr);
                 });
  table_.addSync("app.name", {}, [](const Request&) { return answer(std::string(kProductName)); });
  table_.addSync("app.version", {}, [](const Request&) { return answer(std::string(kVersion)); });
  table_.addSync("app.identifier", {}, [](const Request&) { return answer(std::string(kAppId)); });
}

void Host::addDialogCommands() {
  const auto pathDone = [](const Reply& reply) {
    // No path is answered as null, a success and not a failure. The callback keeps its own copy of
    // reply, as it may run after the handler has returned.
    return [reply](std::optional<std::string> path) { reply(answer(path ? Json(*path) : Json(nullptr))); };
  };
  table_.add("dialog.open", {{"options", ArgType::Object, false}}, [this, pathDone](const Request& r, Reply reply) {
    const Json options = r.args().value("options", Json::object());
    shell_.pickOpenFile({filtersFrom(options), defaultPathFrom(options)}, pathDone(reply));
  });
  table_.add("dialog.save", {{"options", ArgType::Object, false}}, [this, pathDone](const Request& r, Reply reply) {
    const Json options = r.args().value("options", Json::object());
    shell_.pickSavePath({filtersFrom(options), defaultPathFrom(options)}, pathDone(reply));
  });
  const auto message = [this](bool withCancel) {
    // One body serves both commands: confirm answers with the user's choice, message with null
    // whatever the choice was.
    return [this, withCancel](const Request& r, Reply reply) {
      std::string title = stringArg(r, "title");
      if (title.empty()) title = kProductName;
      shell_.showMessage({title, stringArg(r, "message"), withCancel},
                         [reply, withCancel](bool ok) { reply(answer(withCancel ? Json(ok) : Json(nullptr))); });
    };
  };
  const std::vector<ArgSpec> args{{"message", ArgType::String}, {"title", ArgType::String, false}};
  table_.add("dialog.message", args, message(false));
  table_.add("dialog.confirm", args, message(true));
  // Paper from half an inch to two hundred inches a side, in points.
  const auto paperSide = [](const Json& v) {
    const double side = v.get<double>();
    // At 72 points to the inch, 0.5 * 72 = 36 and 200 * 72 = 14400, both still accepted; 35.9
    // gives nothing.
    return std::isfinite(side) && side >= 36 && side <= 14400 ? std::optional(side) : std::nullopt;
  };
  table_.add("dialog.print",
             {{"width", ArgType::Number}, {"height", ArgType::Number}, {"title", ArgType::String, false}},
             [this, paperSide](const Request& r, Reply reply) {
               const auto width = paperSide(r.args()["width"]);
               const auto height = paperSide(r.args()["height"]);
               // One bad side is enough to refuse, before the shell is asked to print.
               if (!width || !height) return reply(fail("bad paper size"));
               // Only an error becomes a failure; a false result is still a successful answer that
               // carries false.
               shell_.print({*width, *height, stringArg(r, "title")}, [reply](Result<bool> printed) {
                 reply(printed ? answer(printed.value()) : Answer(fail(printed.error())));
               });
             });
}

void Host::addEventCommands() {
  table_.addSync("event.listen", {{"event", ArgType::String}},
                 [this](const Request& r) { return answer(events_.listen(stringArg(r, "event"))); });
  table_.addSync("event.unlisten", {{"event", ArgType::String}, {"id", ArgType::Number}}, [this](const Request& r) {
    events_.unlisten(stringArg(r, "event"), r.args()["id"].get<long>());
    return answer(nullptr);
  });
  table_.addSync("event.emit", {{"event", ArgType::String}}, [this](const Request& r) {
    // Emits without asking the hub for listeners; an absent payload is sent as null.
    shell_.emit(stringArg(r, "event"), r.args().value("payload", Json(nullptr)));
    return answer(nullptr);
  });
  // The one window is the only target there is.
  table_.addSync("event.emit_to", {{"target", ArgType::String}, {"event", ArgType::String}}, [this](const Request& r) {
    // Another target gets no event, yet the caller still receives the same null answer.
    if (stringArg(r, "target") == shell_.info().label) {
      shell_.emit(stringArg(r, "event"), r.args().value("payload", Json(nullptr)));
    }
    return answer(nullptr);
  });
}

}  // namespace wendra
