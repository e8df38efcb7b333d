/*
 * Exercises Host from both sides: requests enter through onIpc as if the page had sent them, and
 * window events through the delegate methods the shell would call. FakeShell logs window actions
 * and emitted events as strings in calls, keeps the last options of each dialog, and answers
 * dialogs at once from fields a test sets beforehand. Because those answers arrive before onIpc
 * returns, a test can check the log right after a request. Host remembers subscriptions between
 * calls, so the steps within a test build on each other.
 */
#include "host.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace wendra {
namespace {

// Records what the host asks of the window shell.
class FakeShell final : public Shell {
 public:
  Result<Unit> open(const AppContext&, ShellDelegate&) override { return Unit{}; }
  Result<Unit> run() override { return Unit{}; }
  void minimize() override { calls.push_back("minimize"); }
  void maximize() override {
    calls.push_back("maximize");
    // Kept in step with the call so that info() reports the new state, which the toggle commands
    // depend on.
    window.maximized = true;
  }
  void unmaximize() override {
    calls.push_back("unmaximize");
    window.maximized = false;
  }
  void requestClose() override { calls.push_back("close"); }
  void destroy() override { calls.push_back("destroy"); }
  void setTitle(const std::string& title) override { calls.push_back("title " + title); }
  void startMove() override { calls.push_back("move"); }
  WindowInfo info() const override { return window; }
  void emit(std::string_view event, const Json& payload) override {
    calls.push_back("emit " + std::string(event) + " " + payload.dump());
  }
  void pickOpenFile(const OpenOptions& options, std::function<void(std::optional<std::string>)> done) override {
    open_ = options;
    done(chosen);
  }
  void pickSavePath(const SaveOptions& options, std::function<void(std::optional<std::string>)> done) override {
    save_ = options;
    done(chosen);
  }
  void showMessage(const MessageOptions& options, std::function<void(bool)> done) override {
    message_ = options;
    done(okChosen);
  }
  void print(const PrintOptions& options, std::function<void(Result<bool>)> done) override {
    print_ = options;
    done(printed);
  }

  std::vector<std::string> calls;
  WindowInfo window{.label = "main", .title = "Document1 - Wendra", .innerSize = {1280, 820}};
  // What both file dialogs answer; empty stands for a cancelled dialog.
  std::optional<std::string> chosen;
  bool okChosen = true;
  // The recorded options are optional so that a test can tell a dialog that was never opened from
  // one opened with defaults.
  std::optional<OpenOptions> open_;
  std::optional<SaveOptions> save_;
  std::optional<MessageOptions> message_;
  Result<bool> printed = true;
  std::optional<PrintOptions> print_;
};

class HostTest : public ::testing::Test {
 protected:
  // The origin defaults to the page's own, the one Host accepts; the refusal test passes others.
  Answer call(std::string command, Json args = Json::object(), std::string_view origin = kPageOrigin) {
    std::optional<Answer> out;
    host_.onIpc(origin, Request{std::move(command), std::move(args)}, [&](Answer a) { out = std::move(a); });
    return out ? *out : Answer(fail("no answer"));
  }
  // For commands expected to succeed. A failure is recorded here and then yields null, so a caller
  // that expects null still fails.
  Json value(std::string command, Json args = Json::object()) {
    Answer a = call(std::move(command), std::move(args));
    EXPECT_TRUE(a.ok()) << (a.ok() ? "" : a.error());
    return a.ok() ? std::get<Json>(a.value()) : Json();
  }

  FakeShell shell_;
  // The table is empty, so what these tests see answered comes from Host itself. shell_ is
  // declared first because Host is built on it and must not outlive it.
  Host host_{shell_, CommandTable{}};
};

TEST_F(HostTest, RefusesRequestsFromAnyOtherOrigin) {
  // The near misses show that the origin has to match exactly: a longer host name that starts the
  // same and a different letter case are both refused.
  for (std::string_view origin : {"", "null", "http://localhost", "wendra://localhost.evil", "https://example.com",
                                  "wendra://LOCALHOST"}) {
    Answer a = call("window.minimize", Json::object(), origin);
    ASSERT_FALSE(a.ok()) << origin;
    EXPECT_NE(a.error().find("refused"), std::string::npos);
  }
  EXPECT_TRUE(shell_.calls.empty());
}

TEST_F(HostTest, WindowCommandsReachTheShell) {
  // The order matters, since the window's state carries over. After "unmaximize" the first toggle
  // maximizes, and the second then finds the window maximized and reverses it.
  const std::pair<const char*, const char*> cases[] = {
      {"window.minimize", "minimize"},       {"window.maximize", "maximize"},
      {"window.unmaximize", "unmaximize"},   {"window.toggle_maximize", "maximize"},
      {"window.internal_toggle_maximize", "unmaximize"},
      {"window.start_dragging", "move"},     {"window.close", "close"},
      {"window.destroy", "destroy"},
  };
  for (const auto& [command, call] : cases) {
    shell_.calls.clear();
    EXPECT_EQ(value(command), nullptr);
    EXPECT_EQ(shell_.calls, std::vector<std::string>{call}) << command;
  }
  EXPECT_EQ(value("window.set_title", {{"title", "Report • - Wendra"}}), nullptr);
  EXPECT_EQ(shell_.calls.back(), "title Report • - Wendra");
}

TEST_F(HostTest, WindowQueriesAnswerFromTheShell) {
  shell_.window.maximized = true;
  // The monitors sit side by side: the first covers x from 0 to 1919, the second from 1920 to
  // 4479. So x = 2000 falls on DP-2, and x = -5 lies left of both and answers null.
  shell_.window.monitors = {{"HDMI-1", {0, 0}, {1920, 1080}, 1}, {"DP-2", {1920, 0}, {2560, 1440}, 2}};
  EXPECT_EQ(value("window.is_maximized"), true);
  EXPECT_EQ(value("window.is_decorated"), false);
  EXPECT_EQ(value("window.inner_size"), (Json{{"width", 1280}, {"height", 820}}));
  EXPECT_EQ(value("window.title"), "Document1 - Wendra");
  EXPECT_EQ(value("window.get_all_windows"), Json::array({"main"}));
  EXPECT_EQ(value("window.monitor_from_point", {{"x", 2000}, {"y", 10}})["name"], "DP-2");
  EXPECT_EQ(value("window.monitor_from_point", {{"x", -5}, {"y", 10}}), nullptr);
  EXPECT_TRUE(shell_.calls.empty()) << "a query changed the window";
}

TEST_F(HostTest, CloseRequestGoesToThePageOnlyWhenItListens) {
  EXPECT_FALSE(host_.onCloseRequested());  // no handler: the window closes
  const Json id = value("event.listen", {{"event", "close-requested"}});
  // True keeps the window open and leaves the decision to the page, which learns of it through the
  // emitted event.
  EXPECT_TRUE(host_.onCloseRequested());
  EXPECT_EQ(shell_.calls.back(), "emit close-requested null");
  // A new page load forgets the old page's handlers.
  host_.onPageLoad();
  EXPECT_FALSE(host_.onCloseRequested());
  const Json again = value("event.listen", {{"event", "close-requested"}});
  // Ids are not reused after a page load, so an id left over from the old page cannot name the new
  // page's handler.
  EXPECT_NE(again, id);
  value("event.unlisten", {{"event", "close-requested"}, {"id", again}});
  EXPECT_FALSE(host_.onCloseRequested());
}

TEST_F(HostTest, ResizedReachesOnlyAListeningPage) {
  host_.onResized({800, 600});
  EXPECT_TRUE(shell_.calls.empty());
  value("event.listen", {{"event", "resized"}});
  host_.onResized({800, 600});
  // The payload's keys are printed in alphabetical order, hence height before width.
  EXPECT_EQ(shell_.calls.back(), R"(emit resized {"height":600,"width":800})");
}

TEST_F(HostTest, TheMenuKeyGoesToTheToolkitUnlessThePageListens) {
  EXPECT_FALSE(host_.onMenuKey());
  EXPECT_TRUE(shell_.calls.empty());
  value("event.listen", {{"event", "menu-key"}});
  EXPECT_TRUE(host_.onMenuKey());
  EXPECT_EQ(shell_.calls.back(), "emit menu-key null");
}

// Nothing listens for "x" here, yet the event for "main" is passed on. Unlike the host's own
// events, emit_to goes to the shell without a subscription.
TEST_F(HostTest, EmitToReachesOnlyThisWindow) {
  value("event.emit_to", {{"target", "other"}, {"event", "x"}});
  EXPECT_TRUE(shell_.calls.empty());
  value("event.emit_to", {{"target", "main"}, {"event", "x"}, {"payload", 3}});
  EXPECT_EQ(shell_.calls.back(), "emit x 3");
}

TEST_F(HostTest, DialogsPassTheirOptionsAndAnswer) {
  // Malformed parts are dropped without failing the request: the number 1 goes from the second
  // filter, which keeps "md", and the bare string goes altogether. Three entries become two
  // filters.
  const Json filters = Json::array({{{"name", "Documents"}, {"extensions", {"docx", "wendra"}}},
                                    {{"name", "Broken"}, {"extensions", {1, "md"}}},
                                    "not a filter"});
  shell_.chosen = "/home/u/Zoë.docx";
  EXPECT_EQ(value("dialog.open", {{"options", {{"multiple", false}, {"filters", filters}}}}), "/home/u/Zoë.docx");
  ASSERT_TRUE(shell_.open_);
  ASSERT_EQ(shell_.open_->filters.size(), 2u);
  EXPECT_EQ(shell_.open_->filters[0].extensions, (std::vector<std::string>{"docx", "wendra"}));
  EXPECT_EQ(shell_.open_->filters[1].extensions, std::vector<std::string>{"md"});

  shell_.chosen.reset();
  EXPECT_EQ(value("dialog.save", {{"options", {{"defaultPath", "Report.docx"}}}}), nullptr);
  EXPECT_EQ(shell_.save_->defaultPath, "Report.docx");

  // Declining shows only in dialog.confirm, which answers false. dialog.message answers null
  // whatever the button, and a missing title becomes "Wendra".
  shell_.okChosen = false;
  EXPECT_EQ(value("dialog.confirm", {{"message", "Sure?"}}), false);
  EXPECT_TRUE(shell_.message_->withCancel);
  EXPECT_EQ(shell_.message_->title, "Wendra");
  EXPECT_EQ(value("dialog.message", {{"message", "Hi"}, {"title", "T"}}), nullptr);
  EXPECT_FALSE(shell_.message_->withCancel);
  EXPECT_EQ(shell_.message_->title, "T");
}

TEST_F(HostTest, PrintPassesThePaperAndAnswersWhetherItPrinted) {
  // Covers the three outcomes: printed, cancelled and failed. Cancelling is a successful answer of
  // false, and only a failure becomes an error. The sides arrive as given, wider than high,
  // without being swapped.
  EXPECT_EQ(value("dialog.print", {{"width", 792}, {"height", 612}, {"title", "Report"}}), true);
  EXPECT_EQ(shell_.print_->width, 792);
  EXPECT_EQ(shell_.print_->height, 612);
  EXPECT_EQ(shell_.print_->title, "Report");
  shell_.printed = false;
  EXPECT_EQ(value("dialog.print", {{"width", 595.3}, {"height", 841.9}}), false);
  shell_.printed = fail("Printing failed: no printer");
  Answer failed = call("dialog.print", {{"width", 595.3}, {"height", 841.9}});
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error(), "Printing failed: no printer");
}

TEST_F(HostTest, PrintRefusesPaperNoPrinterTakes) {
  shell_.print_.reset();
  // Only the width varies and the height stays acceptable, so each refusal is due to that one
  // side. Tiny and huge sizes are refused as well as zero and negative ones.
  for (const Json& side : {Json(0), Json(-612), Json(35), Json(14401), Json(1e308)}) {
    Answer a = call("dialog.print", {{"width", side}, {"height", 792}});
    ASSERT_FALSE(a.ok()) << side;
    EXPECT_EQ(a.error(), "bad paper size");
  }
  EXPECT_FALSE(call("dialog.print", {{"width", "wide"}, {"height", 792}}).ok());
  // None of the refused requests got as far as the shell, so no print dialog would have opened.
  EXPECT_FALSE(shell_.print_);
}

}  // namespace
}  // namespace wendra
