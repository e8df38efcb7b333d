/*
 * Follows a command from incoming request to outgoing answer: the permission list, dispatch
 * through a CommandTable, parsing a request, and encoding an answer. The dispatch tests build
 * their requests directly and send them through one helper that turns the reply callback into a
 * return value, so parsing plays no part in them. A shared fixture counts handler runs, which
 * shows whether a refusal came before or after the handler. Error texts are compared in full, so
 * rewording one in the host breaks a test here.
 */
#include "ipc.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace wendra {
namespace {

// The callback writes to a local of this function, so a handler used with it must reply before
// dispatch returns. If no reply came, the result is the error "no answer", which the callers'
// checks then report.
Answer dispatched(const CommandTable& table, const Request& request) {
  std::optional<Answer> out;
  table.dispatch(request, [&](Answer a) {
    // On failure ASSERT_FALSE returns from the lambda, so a second reply marks the test as failed
    // and the first answer is kept.
    ASSERT_FALSE(out.has_value()) << "answered twice";
    out = std::move(a);
  });
  if (!out) return fail("no answer");
  return *out;
}

Request json(std::string command, Json args = Json::object()) { return Request{std::move(command), std::move(args)}; }

// GoogleTest builds a new fixture for each test, so the run count starts at 0 every time. The
// handlers capture this and live in a table that is itself a member, so they don't outlive what
// they point to.
class DispatchTest : public ::testing::Test {
 protected:
  DispatchTest() {
    table_.addSync("read_file", {{"path", ArgType::String}}, [this](const Request& r) {
      ++runs_;
      return answer(r.args()["path"]);
    });
    // The false makes extra optional: a title alone is accepted, but an extra of the wrong type is
    // still refused.
    table_.addSync("window.set_title", {{"title", ArgType::String}, {"extra", ArgType::Number, false}},
                   [this](const Request&) {
                     ++runs_;
                     return answer(nullptr);
                   });
    // In the table but outside the permissions: refused all the same.
    table_.addSync("not_permitted", {}, [this](const Request&) {
      ++runs_;
      return answer(nullptr);
    });
  }
  CommandTable table_;
  int runs_ = 0;
};

TEST_F(DispatchTest, RefusesBeforeTheHandlerRuns) {
  struct Case {
    Request request;
    std::string error;
  };
  // The cases also pin the order of the checks. window.set_size is not in the table yet is "not
  // allowed", so permission comes before lookup; window.minimize is permitted but not registered,
  // so it gets "not found". A null path counts as missing, not as a wrong type. A raw body has no
  // JSON arguments, so it fails on the missing key and not on its form.
  const Case cases[] = {
      {json("not_permitted"), "command not_permitted is not allowed"},
      {json("window.set_size", {{"width", 1}}), "command window.set_size is not allowed"},
      {json("READ_FILE", {{"path", "x"}}), "command READ_FILE is not allowed"},
      {json("window.minimize"), "command window.minimize not found"},
      {json("read_file"), "invalid args for command read_file: missing required key path"},
      {json("read_file", {{"path", nullptr}}), "invalid args for command read_file: missing required key path"},
      {json("read_file", {{"path", 42}}), "invalid args for command read_file: key path must be a string"},
      {json("read_file", {{"path", Json::array({"a"})}}), "invalid args for command read_file: key path must be a string"},
      {json("read_file", Json::array()), "invalid args for command read_file: the arguments are not a JSON object"},
      {json("read_file", "text"), "invalid args for command read_file: the arguments are not a JSON object"},
      {Request{"read_file", Bytes{1, 2}}, "invalid args for command read_file: missing required key path"},
      {json("window.set_title", {{"title", "t"}, {"extra", "no"}}),
       "invalid args for command window.set_title: key extra must be a number"},
  };
  for (const Case& c : cases) {
    const Answer a = dispatched(table_, c.request);
    ASSERT_FALSE(a.ok()) << c.request.command;
    EXPECT_EQ(a.error(), c.error);
  }
  // One total after the loop covers all the cases, because every handler in the fixture raises the
  // same counter.
  EXPECT_EQ(runs_, 0);
}

TEST_F(DispatchTest, RunsTheHandlerWhenTheArgumentsFit) {
  // A key the command did not declare, here unused, does not cause a refusal.
  const Answer a = dispatched(table_, json("read_file", {{"path", "/tmp/x"}, {"unused", 1}}));
  ASSERT_TRUE(a.ok());
  EXPECT_EQ(std::get<Json>(a.value()), "/tmp/x");
  // An empty string still counts as a present string, so the required title is satisfied.
  EXPECT_TRUE(dispatched(table_, json("window.set_title", {{"title", ""}})).ok());
  EXPECT_EQ(runs_, 2);
}

// A throw before the reply must become an error answer. A throw after it must add nothing, since a
// second reply would trip the check in dispatched(). The handlers borrow permitted names because
// dispatch refuses other names even when they are in the table.
TEST(Dispatch, AHandlerThatThrowsIsAnsweredOnceWithAnError) {
  CommandTable table;
  table.add("cli_file", {}, [](const Request&, Reply) { throw std::runtime_error("boom"); });
  table.add("path_exists", {}, [](const Request&, Reply reply) {
    reply(answer(true));
    throw std::runtime_error("after the answer");
  });
  const Answer thrown = dispatched(table, json("cli_file"));
  ASSERT_FALSE(thrown.ok());
  EXPECT_EQ(thrown.error(), "command cli_file failed: boom");
  const Answer answered = dispatched(table, json("path_exists"));
  ASSERT_TRUE(answered.ok());
  EXPECT_EQ(std::get<Json>(answered.value()), true);
}

// Permission is decided per full name, not per prefix: window.set_title passes while
// window.set_size does not. The empty name is refused too.
TEST(Permissions, AllowTheHostCommandsAndWindowControlButNotMovingResizingOrNewWindows) {
  for (const char* name : {"read_file", "write_file", "path_exists", "cli_file", "data_read", "data_write",
                           "data_exists", "data_delete", "window.minimize", "window.toggle_maximize",
                           "window.start_dragging", "window.close", "window.destroy", "window.set_title",
                           "window.is_maximized", "dialog.open", "dialog.save", "dialog.message", "dialog.print", "event.listen",
                           "event.emit_to"}) {
    EXPECT_TRUE(permitted(name)) << name;
  }
  for (const char* name : {"window.set_size", "window.set_position", "window.set_decorations", "window.create",
                           "webview.create", "window.set_always_on_top", "tray.new", "menu.new", "shell.open", ""}) {
    EXPECT_FALSE(permitted(name)) << name;
  }
}

// The content type decides the form of the arguments, not the look of the body. The command is the
// path without its leading slash.
TEST(ParseRequest, TellsJsonArgumentsFromARawBody) {
  const auto bytes = [](std::string_view s) { return Bytes(s.begin(), s.end()); };
  Result<Request> j = parseRequest("/read_file", "application/json", {{"origin", "x"}}, bytes(R"({"path":"/a"})"));
  ASSERT_TRUE(j.ok());
  EXPECT_EQ(j.value().command, "read_file");
  EXPECT_EQ(j.value().args()["path"], "/a");
  EXPECT_EQ(j.value().raw(), nullptr);

  // An empty JSON body stands for an empty object, and a charset after the media type does not
  // change how it is read.
  Result<Request> empty = parseRequest("/cli_file", "application/json; charset=UTF-8", {}, {});
  ASSERT_TRUE(empty.ok());
  EXPECT_TRUE(empty.value().args().empty());

  // The body "{}" would parse as JSON but stays raw bytes under this content type. The header
  // value comes back still percent-encoded, so decoding is left to whoever reads it.
  Result<Request> raw = parseRequest("/write_file", "application/octet-stream", {{"path", "%2Fa"}}, bytes("{}"));
  ASSERT_TRUE(raw.ok());
  ASSERT_NE(raw.value().raw(), nullptr);
  EXPECT_EQ(*raw.value().raw(), bytes("{}"));
  EXPECT_EQ(*raw.value().header("path"), "%2Fa");

  // The command name, unlike the header, is decoded: %5F becomes an underscore.
  Result<Request> encoded = parseRequest("/event.emit%5Fto", "application/json", {}, bytes("{}"));
  EXPECT_EQ(encoded.value().command, "event.emit_to");

  Result<Request> broken = parseRequest("/read_file", "application/json", {}, bytes("{\"path\":"));
  ASSERT_FALSE(broken.ok());
  EXPECT_EQ(broken.error(), "invalid args for command read_file: the body is not JSON");
}

TEST(EncodeAnswer, GivesStatusTypeAndBody) {
  struct Case {
    Answer answer;
    int status;
    std::string type;
    std::string body;
  };
  // The raw body is built with an explicit length of 3, because its first byte is zero and a plain
  // C string would end there. Errors travel as a JSON string with status 400, and the byte FF in
  // the last case becomes the three bytes of U+FFFD.
  const Case cases[] = {
      {answer(nullptr), 200, "application/json", "null"},
      {answer(Json{{"width", 1280}}), 200, "application/json", R"({"width":1280})"},
      {answer("Zoë"), 200, "application/json", "\"Zoë\""},
      {Value(Bytes{0, 255, 10}), 200, "application/octet-stream", std::string("\0\xff\n", 3)},
      {fail("missing path"), 400, "application/json", "\"missing path\""},
      // Text that is not UTF-8 is replaced rather than failing the answer.
      {fail("bad \xff byte"), 400, "application/json", "\"bad \xEF\xBF\xBD byte\""},
  };
  for (const Case& c : cases) {
    const HttpAnswer http = encodeAnswer(c.answer);
    EXPECT_EQ(http.status, c.status);
    EXPECT_EQ(http.contentType, c.type);
    EXPECT_EQ(std::string(http.body.begin(), http.body.end()), c.body);
  }
}

}  // namespace
}  // namespace wendra
