/*
 * Turns an HTTP request from the page into a Request, decides whether it may run and turns the
 * handler's Answer back into HTTP. parseRequest fills in the command and payload;
 * CommandTable::dispatch then checks the permission list, the table and the arguments, in that
 * order, before it runs the handler. Handlers must have been registered with add or addSync by
 * then. A refusal travels through the same Reply as a result, and encodeAnswer gives both their
 * HTTP form.
 */
#include "ipc.h"

#include <exception>

#include "text.h"

namespace wendra {

namespace {

// A command needs an entry here as well as a handler in the table: one that is only registered is
// still refused as not allowed. Names must match exactly, case included.
constexpr std::string_view kPermitted[] = {
    // Host commands.
    "read_file", "write_file", "path_exists", "cli_file", "data_read", "data_write", "data_exists", "data_delete",
    // Window control.
    "window.minimize", "window.maximize", "window.unmaximize", "window.toggle_maximize",
    "window.internal_toggle_maximize", "window.start_dragging", "window.close", "window.destroy", "window.set_title",
    // Window queries: every read-only one.
    "window.scale_factor", "window.inner_position", "window.outer_position", "window.inner_size", "window.outer_size",
    "window.is_fullscreen", "window.is_minimized", "window.is_maximized", "window.is_focused", "window.is_decorated",
    "window.is_resizable", "window.is_maximizable", "window.is_minimizable", "window.is_closable", "window.is_visible",
    "window.is_enabled", "window.is_always_on_top", "window.title", "window.theme", "window.current_monitor",
    "window.primary_monitor", "window.available_monitors", "window.monitor_from_point", "window.cursor_position",
    "window.get_all_windows",
    // Dialogs.
    "dialog.open", "dialog.save", "dialog.message", "dialog.confirm", "dialog.print",
    // Events.
    "event.listen", "event.unlisten", "event.emit", "event.emit_to",
    // Read-only information about the application.
    "app.name", "app.version", "app.identifier"};

const char* typeName(ArgType type) {
  switch (type) {
    case ArgType::String: return "a string";
    case ArgType::Boolean: return "a boolean";
    case ArgType::Number: return "a number";
    case ArgType::Object: return "an object";
    case ArgType::Array: return "an array";
  }
  return "a value";
}

bool hasType(const Json& value, ArgType type) {
  switch (type) {
    case ArgType::String: return value.is_string();
    case ArgType::Boolean: return value.is_boolean();
    // Integers and fractions both pass, so a handler that needs a whole number has to check that
    // itself.
    case ArgType::Number: return value.is_number();
    case ArgType::Object: return value.is_object();
    case ArgType::Array: return value.is_array();
  }
  return false;
}

}  // namespace

const Json& Request::args() const {
  // Static, so the reference returned for a raw body stays valid. In the other case the reference
  // points into this request and must not outlive it.
  static const Json empty = Json::object();
  const Json* json = std::get_if<Json>(&payload);
  return json && json->is_object() ? *json : empty;
}

const std::string* Request::header(std::string_view name) const {
  // The match is exact, so name must be given in lower case, as the keys are stored.
  const auto it = headers.find(std::string(name));
  return it == headers.end() ? nullptr : &it->second;
}

bool permitted(std::string_view command) {
  for (std::string_view name : kPermitted) {
    if (name == command) return true;
  }
  return false;
}

Result<Unit> checkArgs(std::string_view command, const std::vector<ArgSpec>& specs, const Request& request) {
  const std::string prefix = "invalid args for command " + std::string(command) + ": ";
  // Tested before args() is used, because args() would turn a payload such as [1] into an empty
  // object and hide the mistake. A raw body passes here and fails below only if some key is
  // required.
  if (const Json* json = std::get_if<Json>(&request.payload); json && !json->is_object()) {
    return fail(prefix + "the arguments are not a JSON object");
  }
  const Json& args = request.args();
  for (const ArgSpec& spec : specs) {
    const auto it = args.find(spec.key);
    // A null counts as absent: it fails a required key but passes an optional one, so handlers
    // must expect null there. Keys that no spec names are ignored.
    if (it == args.end() || it->is_null()) {
      if (spec.required) return fail(prefix + "missing required key " + std::string(spec.key));
    } else if (!hasType(*it, spec.type)) {
      return fail(prefix + "key " + std::string(spec.key) + " must be " + typeName(spec.type));
    }
  }
  return Unit{};
}

Result<Request> parseRequest(std::string_view urlPath, std::string_view contentType, Headers headers, Bytes body) {
  if (!urlPath.empty() && urlPath.front() == '/') urlPath.remove_prefix(1);
  Request request{percentDecode(urlPath), Json::object(), std::move(headers)};
  // Parameters are cut off first, so "application/json; charset=utf-8" still counts as JSON.
  // Without a semicolon, find gives npos and substr keeps the whole text.
  if (contentType.substr(0, contentType.find(';')) != "application/json") {
    request.payload = std::move(body);
    return request;
  }
  // A command without arguments may come with no body; it keeps the empty object set above, where
  // the parser would reject empty text.
  if (body.empty()) return request;
  // The last argument turns exceptions off, so bad text comes back as a discarded value. Valid
  // JSON that is not an object passes here and is refused later by checkArgs.
  Json args = Json::parse(body.begin(), body.end(), nullptr, false);
  if (args.is_discarded()) return fail("invalid args for command " + request.command + ": the body is not JSON");
  request.payload = std::move(args);
  return request;
}

HttpAnswer encodeAnswer(Answer answer) {
  // Text that is not UTF-8 must not make the answer fail: it is replaced.
  const auto jsonBytes = [](const Json& value) {
    const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    return Bytes(text.begin(), text.end());
  };
  if (!answer) return {400, "application/json", jsonBytes(Json(answer.error()))};
  if (Bytes* bytes = std::get_if<Bytes>(&answer.value())) return {200, "application/octet-stream", std::move(*bytes)};
  return {200, "application/json", jsonBytes(std::get<Json>(answer.value()))};
}

void CommandTable::add(std::string name, std::vector<ArgSpec> args, Handler run) {
  // Adding a name again replaces the earlier command.
  commands_[std::move(name)] = Command{std::move(args), std::move(run)};
}

void CommandTable::addSync(std::string name, std::vector<ArgSpec> args, SyncHandler run) {
  // If run throws, reply has not been called yet, so the exception reaches dispatch, which answers
  // with the failure.
  add(std::move(name), std::move(args), [run = std::move(run)](const Request& request, Reply reply) { reply(run(request)); });
}

std::vector<std::string> CommandTable::names() const {
  std::vector<std::string> out;
  // The map keeps its keys sorted, so the names come out in alphabetical order.
  for (const auto& [name, command] : commands_) out.push_back(name);
  return out;
}

void CommandTable::dispatch(const Request& request, const Reply& reply) const {
  // Comes before the lookup, so a forbidden name gets the same answer whether or not the table
  // holds it.
  if (!permitted(request.command)) {
    reply(fail("command " + request.command + " is not allowed"));
    return;
  }
  const auto it = commands_.find(request.command);
  if (it == commands_.end()) {
    reply(fail("command " + request.command + " not found"));
    return;
  }
  if (auto checked = checkArgs(request.command, it->second.args, request); !checked) {
    reply(fail(checked.error()));
    return;
  }
  // A handler that throws has not replied yet: the guard answers for it once.
  auto replied = std::make_shared<bool>(false);
  // Copies of this function share one flag, and it holds its own copy of reply, so a handler may
  // keep it and answer after dispatch has returned. If a handler replies and then throws, the
  // failure sent from the catch block is dropped.
  Reply once = [reply, replied](Answer a) {
    if (*replied) return;
    *replied = true;
    reply(std::move(a));
  };
  try {
    it->second.run(request, once);
  } catch (const std::exception& e) {
    once(fail(std::string("command ") + request.command + " failed: " + e.what()));
  } catch (...) {
    once(fail("command " + request.command + " failed"));
  }
}

}  // namespace wendra
