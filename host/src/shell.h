// The platform interface: everything the host needs from a desktop window
// shell with an embedded web view. Start-up and the command handlers see only
// this; the GTK back end lives in gtk_shell.cpp and a Windows one could sit
// beside it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "identity.h"
#include "ipc.h"
#include "page_files.h"
#include "result.h"

namespace wendra {

struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;  // without the dot
};

struct OpenOptions {
  std::vector<FileFilter> filters;
  std::string defaultPath;
};

struct SaveOptions {
  std::vector<FileFilter> filters;
  std::string defaultPath;  // a suggested file name, or a full path
};

struct MessageOptions {
  std::string title;
  std::string message;
  bool withCancel = false;  // OK and Cancel instead of OK alone
};

// A print of the page on paper of this size (in points, as the sheet stands),
// with no margins of the printer's own: the page lays out its sheets whole.
struct PrintOptions {
  double width = 0;
  double height = 0;
  std::string title;  // the job's name, and the proposed name of a PDF
};

struct Point {
  int x = 0;
  int y = 0;
};

struct Size {
  int width = 0;
  int height = 0;
};

struct Monitor {
  std::string name;
  Point position;
  Size size;
  double scaleFactor = 1;
};

// A snapshot of the window for the read-only queries; sizes and positions in
// physical pixels.
struct WindowInfo {
  std::string label = {};
  std::string title = {};
  double scaleFactor = 1;
  Point innerPosition = {};
  Point outerPosition = {};
  Size innerSize = {};
  Size outerSize = {};
  bool fullscreen = false;
  bool minimized = false;
  bool maximized = false;
  bool focused = false;
  bool decorated = false;
  bool resizable = true;
  bool visible = true;
  std::string theme = {};  // "light" or "dark"
  Point cursor = {};  // on the screen
  std::optional<Monitor> currentMonitor = {};
  std::optional<Monitor> primaryMonitor = {};
  std::vector<Monitor> monitors = {};
};

// The program icon: square ARGB pictures, one per size.
struct IconImage {
  int size;
  std::vector<std::uint32_t> argb;
};

// What start-up assembles before the window exists.
struct AppContext {
  WindowConfig window;
  std::span<const PageFile> pageFiles;
  std::span<const std::string_view> scripts;
  std::string contentSecurityPolicy;
  std::vector<IconImage> icon;
};

// How the shell reports to the host.
class ShellDelegate {
 public:
  virtual ~ShellDelegate() = default;
  // An IPC request from the page served at origin; answered through reply.
  virtual void onIpc(std::string_view origin, const Request& request, const Reply& reply) = 0;
  // A close request from the system or the page. True: the page decides, the
  // window stays open for now.
  virtual bool onCloseRequested() = 0;
  virtual void onResized(Size size) = 0;
  // The context-menu key (Menu, or Shift+F10). True: the page took it.
  virtual bool onMenuKey() = 0;
  // A new page document started loading: earlier subscriptions are gone.
  virtual void onPageLoad() = 0;
};

class Shell {
 public:
  Shell() = default;
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;
  virtual ~Shell() = default;

  // Creates the window and its web view and starts loading the page.
  virtual Result<Unit> open(const AppContext& context, ShellDelegate& delegate) = 0;
  // Runs the event loop until no window is left.
  virtual Result<Unit> run() = 0;

  virtual void minimize() = 0;
  virtual void maximize() = 0;
  virtual void unmaximize() = 0;
  virtual void requestClose() = 0;  // raises the close request like the system's close
  virtual void destroy() = 0;
  virtual void setTitle(const std::string& title) = 0;
  virtual void startMove() = 0;  // from the press the page is handling
  virtual WindowInfo info() const = 0;

  // Delivers an event to the page's subscriptions.
  virtual void emit(std::string_view event, const Json& payload) = 0;

  virtual void pickOpenFile(const OpenOptions& options, std::function<void(std::optional<std::string>)> done) = 0;
  virtual void pickSavePath(const SaveOptions& options, std::function<void(std::optional<std::string>)> done) = 0;
  // done(true) when the user chose OK.
  virtual void showMessage(const MessageOptions& options, std::function<void(bool)> done) = 0;
  // Prints the page through the system's print dialog: done(true) once it has
  // printed, done(false) when the user cancelled.
  virtual void print(const PrintOptions& options, std::function<void(Result<bool>)> done) = 0;
};

// The back end of the platform this program was built for.
std::unique_ptr<Shell> makePlatformShell(bool automation);

}  // namespace wendra
