// The IPC contract between the page and the host: requests, answers, the
// command table, the permissions of the page and the dispatcher that applies
// them before any handler runs.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "result.h"

namespace wendra {

using Json = nlohmann::json;
using Bytes = std::vector<std::uint8_t>;
// Header names in lower case.
using Headers = std::map<std::string, std::string>;

struct Request {
  std::string command;
  // JSON arguments (an object), or a raw body.
  std::variant<Json, Bytes> payload = Json::object();
  Headers headers = {};

  const Json& args() const;  // the JSON arguments; an empty object for a raw body
  const Bytes* raw() const { return std::get_if<Bytes>(&payload); }
  const std::string* header(std::string_view name) const;
};

using Value = std::variant<Json, Bytes>;
using Answer = Result<Value>;
using Reply = std::function<void(Answer)>;

inline Answer answer(Json value) { return Value(std::move(value)); }

enum class ArgType { String, Boolean, Number, Object, Array };

struct ArgSpec {
  std::string_view key;
  ArgType type;
  bool required = true;
};

// A handler answers through its Reply exactly once, at once or later (dialogs).
using Handler = std::function<void(const Request&, Reply)>;
using SyncHandler = std::function<Answer(const Request&)>;

class CommandTable {
 public:
  void add(std::string name, std::vector<ArgSpec> args, Handler run);
  void addSync(std::string name, std::vector<ArgSpec> args, SyncHandler run);
  bool contains(std::string_view name) const { return commands_.find(name) != commands_.end(); }
  std::vector<std::string> names() const;

  // Refuses what the permissions forbid, what the table lacks and arguments
  // that miss a required key or give it the wrong type; then runs the handler.
  // Every outcome, a handler's exception included, ends in one call of reply.
  void dispatch(const Request& request, const Reply& reply) const;

 private:
  struct Command {
    std::vector<ArgSpec> args;
    Handler run;
  };
  std::map<std::string, Command, std::less<>> commands_;
};

// The page's permissions: the command names it may invoke.
bool permitted(std::string_view command);

// How requests and answers travel as HTTP between the page's fetch and the
// ipc scheme: the command is the percent-encoded URL path; a body of type
// application/json holds the arguments, any other body is raw.
Result<Request> parseRequest(std::string_view urlPath, std::string_view contentType, Headers headers, Bytes body);

struct HttpAnswer {
  int status;
  std::string contentType;
  Bytes body;
};
// A JSON value or raw bytes with status 200; a failure with status 400 and its
// message as a JSON string.
HttpAnswer encodeAnswer(Answer answer);

// The argument check alone, for the dispatcher and its tests.
Result<Unit> checkArgs(std::string_view command, const std::vector<ArgSpec>& specs, const Request& request);

}  // namespace wendra
