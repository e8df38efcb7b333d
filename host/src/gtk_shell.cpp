// The window shell on GTK 4 and WebKitGTK 6.0. Everything here runs on the
// main thread; GLib's asynchronous reads bring their results back to it.
#include <X11/Xatom.h>
#include <gdk/x11/gdkx.h>
#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>
#include <string>
#include <utility>

#include "gobject_ptr.h"
#include "graphics.h"
#include "shell.h"

namespace wendra {

namespace {

// The most that one read of a request body asks for; a 100 MiB body takes at least 100 reads.
constexpr gsize kBodyChunk = 1 << 20;

using SoupHeadersPtr = Owned<SoupMessageHeaders, soup_message_headers_unref>;
using UserScriptPtr = Owned<WebKitUserScript, webkit_user_script_unref>;
using ApplicationInfoPtr = Owned<WebKitApplicationInfo, webkit_application_info_unref>;

// Hands a byte buffer to GLib without copying it; GLib frees it with the GBytes.
GBytesPtr bytesFrom(Bytes data) {
  // The vector moves to the heap so that the buffer start points to lives as long as the GBytes.
  // Size and start are read before the call because release() empties owner, and the order in
  // which a call's arguments are evaluated is not fixed.
  auto owner = std::make_unique<Bytes>(std::move(data));
  const gsize size = owner->size();
  const void* start = owner->data();
  return GBytesPtr(g_bytes_new_with_free_func(start, size, destroyData<Bytes>, owner.release()));
}

// Finishes a scheme request with a body held in memory. The length has to be taken before the body
// is moved into the stream, as the moved-from vector no longer tells it.
void respond(WebKitURISchemeRequest* request, int status, const std::string& contentType, Bytes body,
             const std::vector<std::pair<std::string, std::string>>& headers) {
  const gint64 length = static_cast<gint64>(body.size());
  GBytesPtr bytes = bytesFrom(std::move(body));
  auto stream = adopt(g_memory_input_stream_new_from_bytes(bytes.get()));
  auto response = adopt(webkit_uri_scheme_response_new(stream.get(), length));
  webkit_uri_scheme_response_set_status(response.get(), status, nullptr);
  webkit_uri_scheme_response_set_content_type(response.get(), contentType.c_str());
  SoupHeadersPtr soupHeaders(soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE));
  // The page reads the content type only from the headers.
  soup_message_headers_append(soupHeaders.get(), "Content-Type", contentType.c_str());
  for (const auto& [name, value] : headers) soup_message_headers_append(soupHeaders.get(), name.c_str(), value.c_str());
  // The response takes over the caller's reference to the headers, so the handle releases it;
  // dropping it here as well would free the headers under the response.
  webkit_uri_scheme_response_set_http_headers(response.get(), soupHeaders.release());
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

// The slash belongs to the prefix, so an address whose host merely begins like the page's does not
// match. The two about: addresses must match in full.
bool isOwnPage(std::string_view uri) {
  const std::string prefix = std::string(kPageOrigin) + "/";
  return uri.substr(0, prefix.size()) == prefix || uri == "about:blank" || uri == "about:srcdoc";
}

// Only addresses a browser is meant for leave the program; file: and other
// schemes a link might carry are not handed to the desktop.
bool opensInBrowser(std::string_view uri) {
  for (std::string_view scheme : {"http:", "https:", "mailto:"}) {
    if (uri.substr(0, scheme.size()) == scheme) return true;
  }
  return false;
}

// Owns the window's state, the queue of IPC requests and the open dialogs. open() has to come
// first, since it sets context_ and delegate_, which the callbacks use unchecked; run() then
// blocks until the window's "destroy" signal quits the loop. The callbacks get this shell as a
// plain pointer, so it must exist for as long as they can be called.
class GtkShell final : public Shell {
 public:
  explicit GtkShell(bool automation) : automation_(automation) {
    // The variable counts only in an automation run, and only with an absolute path, because
    // print() turns it into a file URI, which cannot be made from a relative one.
    const char* target = automation ? g_getenv("WENDRA_PRINT_TO_PDF") : nullptr;
    if (target && g_path_is_absolute(target)) printTarget_ = target;
  }
  ~GtkShell() override {
    // A body read still under way now ends with G_IO_ERROR_CANCELLED. Its callback returns on that
    // error before it touches the PendingIpc, which is freed together with this shell.
    g_cancellable_cancel(cancellable_.get());
    // A chooser still open must not answer into a shell that is gone.
    for (const Pick& pick : picks_) {
      g_signal_handlers_disconnect_by_data(pick.dialog.get(), this);
      gtk_native_dialog_destroy(GTK_NATIVE_DIALOG(pick.dialog.get()));
    }
  }

  Result<Unit> open(const AppContext& context, ShellDelegate& delegate) override;
  Result<Unit> run() override;

  // window_ is null before open() has made the window and again after its "destroy" signal, so
  // calls that come too early or too late do nothing.
  void minimize() override {
    if (window_) gtk_window_minimize(window_);
  }
  void maximize() override {
    if (window_) gtk_window_maximize(window_);
  }
  void unmaximize() override {
    if (window_) gtk_window_unmaximize(window_);
  }
  // Goes through "close-request", so the delegate can still keep the window open; destroy() does
  // not ask it.
  void requestClose() override {
    if (window_) gtk_window_close(window_);
  }
  void destroy() override;
  void setTitle(const std::string& title) override {
    if (window_) gtk_window_set_title(window_, title.c_str());
  }
  void startMove() override;
  WindowInfo info() const override;
  void emit(std::string_view event, const Json& payload) override;
  void pickOpenFile(const OpenOptions& options, std::function<void(std::optional<std::string>)> done) override;
  void pickSavePath(const SaveOptions& options, std::function<void(std::optional<std::string>)> done) override;
  void showMessage(const MessageOptions& options, std::function<void(bool)> done) override;
  void print(const PrintOptions& options, std::function<void(Result<bool>)> done) override;

 private:
  // What gdk_toplevel_begin_move() needs to know about the press that began a drag. A null device
  // means that no press has been seen yet, and startMove() then does nothing.
  struct Press {
    GdkDevice* device = nullptr;  // owned by the display
    int button = 1;
    double x = 0;
    double y = 0;
    guint32 time = GDK_CURRENT_TIME;
  };

  struct PendingIpc;

  // A file chooser waiting for the user's answer; the shell holds it until then.
  struct Pick {
    GObjectPtr<GtkFileChooserNative> dialog;
    std::function<void(std::optional<std::string>)> done;
  };

  void registerSchemes();
  void servePage(WebKitURISchemeRequest* request);
  void receiveIpc(WebKitURISchemeRequest* request);
  void readBody(PendingIpc* pending);
  void runReadyIpc();
  WebKitWebView* makeView(bool forAutomation);
  void showView(WebKitWebView* view);
  void addResizeEdges(GtkOverlay* overlay);
  void placeOnScreen();
  void setX11Icon();
  void pickFile(GtkFileChooserAction action, const char* title, const std::vector<FileFilter>& filters,
                const std::string& defaultPath, std::function<void(std::optional<std::string>)> done);
  void finishPick(GtkNativeDialog* dialog, int response);
  GSourcePtr whenIdle(GSourceFunc callback);
  void startPrint();
  void settlePrint(Result<bool> outcome);

  // An IPC request whose body is still arriving. Requests are run in the order
  // they arrived, so a request waits until the ones before it have run.
  struct PendingIpc {
    GtkShell* shell;
    GObjectPtr<WebKitURISchemeRequest> request;
    std::string origin;
    std::string path;
    std::string contentType;
    Headers headers;
    Bytes body;
    GObjectPtr<GInputStream> stream;
    // Set once the body has ended or its reading has failed; a request without a body is complete
    // from the start.
    bool complete = false;
    // Read once complete is set: the request is then answered with an error, and the part of the
    // body that did arrive is not parsed.
    bool failed = false;
  };

  bool automation_;
  // Set when this process chose the toolkit's renderer itself.
  bool ownRenderer_ = false;
  // Borrowed from the caller of open(), like delegate_; both must live for as long as the shell's
  // callbacks can run.
  const AppContext* context_ = nullptr;
  ShellDelegate* delegate_ = nullptr;
  GObjectPtr<GCancellable> cancellable_{g_cancellable_new()};
  GObjectPtr<WebKitUserContentManager> content_;
  GObjectPtr<WebKitSettings> settings_;
  // Used by the ordinary view; a view for automation takes the session that the web context keeps
  // for that purpose.
  GObjectPtr<WebKitNetworkSession> session_;
  GMainLoopPtr loop_{g_main_loop_new(nullptr, FALSE)};
  // Owned by GTK's list of toplevels until destroyed; cleared by "destroy".
  GtkWindow* window_ = nullptr;
  GtkOverlay* overlay_ = nullptr;
  WebKitWebView* view_ = nullptr;  // owned by the overlay
  std::vector<GtkWidget*> edges_;  // owned by the overlay
  Press lastPress_;
  // In order of arrival, the oldest in front. An entry stays here while its body is being read,
  // because readBody() has given GLib a plain pointer to it.
  std::deque<std::unique_ptr<PendingIpc>> ipcQueue_;
  std::vector<Pick> picks_;
  // Kept in the shell so that a destruction still waiting is dropped when the shell goes.
  GSourcePtr destroyIdle_;

  // The print under way: its operation, and who hears how it ended once the
  // dialog is closed and the operation has finished.
  struct Printing {
    GObjectPtr<WebKitPrintOperation> operation;
    std::function<void(Result<bool>)> done;
    GSourcePtr start;
    // Once this is set the answer is on its way, and settlePrint() ignores further calls.
    GSourcePtr finish;
    // True while the call that runs the dialog has not returned. An outcome that comes in
    // meanwhile is only recorded.
    bool dialogOpen = false;
    std::optional<Result<bool>> outcome;
  };
  std::unique_ptr<Printing> printing_;
  // An automation session's print goes to this PDF file instead of the dialog,
  // which does not draw without a real display.
  std::string printTarget_;
};

// Has to run before a view is made, so that the page's first load already finds both schemes. The
// handlers are plain functions that get the shell through their data pointer; no destroy notifier
// is passed, since the web context does not own the shell.
void GtkShell::registerSchemes() {
  WebKitWebContext* web = webkit_web_context_get_default();
  webkit_web_context_register_uri_scheme(
      web, std::string(kPageScheme).c_str(),
      [](WebKitURISchemeRequest* r, gpointer self) { static_cast<GtkShell*>(self)->servePage(r); }, this, nullptr);
  webkit_web_context_register_uri_scheme(
      web, std::string(kIpcScheme).c_str(),
      [](WebKitURISchemeRequest* r, gpointer self) { static_cast<GtkShell*>(self)->receiveIpc(r); }, this, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(web);
  // Secure: local storage and the page's modules work as on https. CORS
  // enabled: the page's fetch may reach the ipc scheme at all.
  webkit_security_manager_register_uri_scheme_as_secure(security, std::string(kPageScheme).c_str());
  webkit_security_manager_register_uri_scheme_as_secure(security, std::string(kIpcScheme).c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, std::string(kIpcScheme).c_str());
}

// A path without a page file and a file that does not inflate end the same way: the load fails
// with a not-found error, and there is no response with a status.
void GtkShell::servePage(WebKitURISchemeRequest* request) {
  const PageFile* file = findPageFile(context_->pageFiles, webkit_uri_scheme_request_get_path(request));
  Result<Bytes> bytes = file ? inflate(*file) : Result<Bytes>(fail("no page"));
  if (!bytes) {
    GErrorPtr error(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, bytes.error().c_str()));
    webkit_uri_scheme_request_finish_error(request, error.get());
    return;
  }
  respond(request, 200, std::string(contentTypeFor(file->path)), std::move(bytes.value()),
          {{"Content-Security-Policy", context_->contentSecurityPolicy}});
}

// Answers a preflight on the spot and puts other requests in the queue. What is needed later is
// copied into a PendingIpc, because the body arrives in readBody() after this handler has
// returned, and the request may then have to wait for older ones.
void GtkShell::receiveIpc(WebKitURISchemeRequest* request) {
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  const char* origin = headers ? soup_message_headers_get_one(headers, "Origin") : nullptr;
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  const std::vector<std::pair<std::string, std::string>> cors{{"Access-Control-Allow-Origin", std::string(kPageOrigin)}};
  if (method && g_strcmp0(method, "OPTIONS") == 0) {
    const char* asked = soup_message_headers_get_one(headers, "Access-Control-Request-Headers");
    // The headers the preflight asks about are granted as named. The web view may reuse this
    // answer for 86,400 seconds, which is one day, instead of asking before each POST.
    respond(request, 204, "text/plain", {},
            {{"Access-Control-Allow-Origin", std::string(kPageOrigin)},
             {"Access-Control-Allow-Methods", "POST"},
             {"Access-Control-Allow-Headers", asked ? asked : "Content-Type"},
             {"Access-Control-Max-Age", "86400"}});
    return;
  }
  auto pending = std::make_unique<PendingIpc>();
  pending->shell = this;
  // The answer can come long after this handler has returned, so the request needs a reference of
  // our own.
  pending->request = retain(request);
  // A missing Origin reaches the delegate as an empty string.
  pending->origin = origin ? origin : "";
  pending->path = webkit_uri_scheme_request_get_path(request);
  if (headers) {
    SoupMessageHeadersIter iter;
    soup_message_headers_iter_init(&iter, headers);
    const char* name;
    const char* value;
    while (soup_message_headers_iter_next(&iter, &name, &value)) {
      // HTTP header names have no fixed case, so they are stored in lower case: "Content-Type" and
      // "content-type" share one entry. If a name occurs twice, the last value stays.
      GCharPtr lower(g_ascii_strdown(name, -1));
      pending->headers[lower.get()] = value;
    }
    // Gives the type without its parameters: "application/json; charset=utf-8" becomes
    // "application/json".
    const char* type = soup_message_headers_get_content_type(headers, nullptr);
    pending->contentType = type ? type : "";
  }
  // The body arrives as a stream of unknown length, read in chunks.
  if (GInputStream* body = webkit_uri_scheme_request_get_http_body(request)) {
    // The getter hands over a reference, so the stream is adopted; retaining it would leak one.
    pending->stream = adopt(body);
  } else {
    pending->complete = true;
  }
  // Taken before the move, which leaves pending empty.
  PendingIpc* raw = pending.get();
  ipcQueue_.push_back(std::move(pending));
  // Being complete does not mean it runs now: if an older request is still reading its body,
  // runReadyIpc() leaves this one in the queue.
  if (raw->complete) {
    runReadyIpc();
  } else {
    readBody(raw);
  }
}

// Reads one chunk; the callback appends it and calls this method again, so the main loop runs
// between chunks and the window stays responsive. An empty chunk marks the end. A body of 2.5 MiB
// that arrives in full chunks takes reads of 1, 1 and 0.5 MiB and then an empty one, which sets
// complete.
void GtkShell::readBody(PendingIpc* pending) {
  g_input_stream_read_bytes_async(
      pending->stream.get(), kBodyChunk, G_PRIORITY_DEFAULT, cancellable_.get(),
      [](GObject* source, GAsyncResult* result, gpointer data) {
        GError* rawError = nullptr;
        GBytesPtr chunk(g_input_stream_read_bytes_finish(G_INPUT_STREAM(source), result, &rawError));
        GErrorPtr error(rawError);
        if (error && g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;  // shell is gone
        auto* pending = static_cast<PendingIpc*>(data);
        GtkShell* self = pending->shell;
        if (error || !chunk || g_bytes_get_size(chunk.get()) == 0) {
          // Set after an error too: a request that never became complete would hold up those
          // queued behind it.
          pending->complete = true;
          pending->failed = static_cast<bool>(error);
          pending->stream.reset();
          // This may run the request and free it, so pending must not be used afterwards.
          self->runReadyIpc();
          return;
        }
        gsize size = 0;
        const auto* data8 = static_cast<const std::uint8_t*>(g_bytes_get_data(chunk.get(), &size));
        pending->body.insert(pending->body.end(), data8, data8 + size);
        self->readBody(pending);
      },
      pending);
}

// Works from the front and stops at the first request whose body is still arriving. If A is being
// read and B behind it is complete, nothing runs; when A's last read ends, A and then B run in the
// same call.
void GtkShell::runReadyIpc() {
  while (!ipcQueue_.empty() && ipcQueue_.front()->complete) {
    // Taken off the queue before it is handled, so that a handler which runs the main loop and
    // leads back here does not meet the same request again.
    std::unique_ptr<PendingIpc> next = std::move(ipcQueue_.front());
    ipcQueue_.pop_front();
    // The shared_ptr lets the reply be copied, which a captured GObjectPtr would not allow, and
    // keeps the request alive until the last copy is gone. The delegate can therefore answer after
    // this loop has moved on.
    auto request = std::make_shared<GObjectPtr<WebKitURISchemeRequest>>(std::move(next->request));
    const Reply reply = [request](Answer a) {
      HttpAnswer http = encodeAnswer(std::move(a));
      respond(request->get(), http.status, http.contentType, std::move(http.body),
              {{"Access-Control-Allow-Origin", std::string(kPageOrigin)}});
    };
    if (next->failed) {
      reply(fail("the request body could not be read"));
      continue;
    }
    Result<Request> parsed =
        parseRequest(next->path, next->contentType, std::move(next->headers), std::move(next->body));
    if (!parsed) {
      reply(fail(parsed.error()));
      continue;
    }
    delegate_->onIpc(next->origin, parsed.value(), reply);
  }
}

WebKitWebView* GtkShell::makeView(bool forAutomation) {
  WebKitNetworkSession* session =
      forAutomation ? webkit_web_context_get_network_session_for_automation(webkit_web_context_get_default())
                    : session_.get();
  // The context, the session, the content manager and the automation flag can only be given while
  // the view is constructed, so there is no setting them afterwards.
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", webkit_web_context_get_default(),
                                            "network-session", session, "user-content-manager", content_.get(),
                                            "settings", settings_.get(), "is-controlled-by-automation",
                                            forAutomation, nullptr));
  g_signal_connect(view, "decide-policy",
                   G_CALLBACK(+[](WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                  gpointer self) -> gboolean {
                     // FALSE leaves responses to WebKit's default handling. The cast that follows
                     // is valid for navigation decisions, and a response decision is not one.
                     if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
                     WebKitNavigationAction* action =
                         webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
                     const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
                     // The page's own addresses load only as a navigation of the view. A request
                     // for a new window falls through and is refused, whatever its address.
                     if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && isOwnPage(uri)) {
                       webkit_policy_decision_use(decision);
                       return TRUE;
                     }
                     // Leaving the page would lose the document: a followed link
                     // opens in the system's browser instead.
                     webkit_policy_decision_ignore(decision);
                     // Without the gesture test a script could open the browser by itself. A click
                     // on an https: link passes; a navigation that no user action caused is merely
                     // refused.
                     if (webkit_navigation_action_is_user_gesture(action) && opensInBrowser(uri)) {
                       auto launch = adopt(g_app_launch_context_new());
                       // A renderer picked by chooseSoftwareRenderer() sits in this process's
                       // environment, which launched programs inherit. It is removed for them,
                       // whereas a value set by the user is passed on.
                       if (static_cast<GtkShell*>(self)->ownRenderer_) {
                         g_app_launch_context_unsetenv(launch.get(), kRendererVariable);
                       }
                       g_app_info_launch_default_for_uri_async(uri, launch.get(), nullptr, nullptr, nullptr);
                     }
                     return TRUE;
                   }),
                   this);
  g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer self) {
                     // Committed means that the new document has taken the old one's place, so the
                     // delegate hears of it at that point and not at the start or the end of the
                     // load.
                     if (event == WEBKIT_LOAD_COMMITTED) static_cast<GtkShell*>(self)->delegate_->onPageLoad();
                   }),
                   this);
  g_signal_connect(view, "web-process-terminated",
                   G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self) {
                     // When the web process ends, the state of the page's scripts is gone just as
                     // after a load, so the delegate is told in the same way.
                     static_cast<GtkShell*>(self)->delegate_->onPageLoad();
                   }),
                   this);
  g_signal_connect(view, "permission-request", G_CALLBACK(+[](WebKitWebView*, WebKitPermissionRequest* request, gpointer) {
                     // Requests of each kind are denied without asking the user, and TRUE tells
                     // WebKit that the matter is settled.
                     webkit_permission_request_deny(request);
                     return TRUE;
                   }),
                   nullptr);
  return view;
}

void GtkShell::showView(WebKitWebView* view) {
  gtk_overlay_set_child(overlay_, GTK_WIDGET(view));
  // From here on emit() and print() have a page to work with. In an automation run that is only
  // after the driver has asked for its view.
  view_ = view;
  const std::string uri = std::string(kPageOrigin) + std::string(context_->window.page);
  webkit_web_view_load_uri(view, uri.c_str());
  gtk_widget_grab_focus(GTK_WIDGET(view));
}

// Without a frame the window manager offers no edges to drag, so thin zones
// along the edges and corners start the system's resize themselves.
void GtkShell::addResizeEdges(GtkOverlay* overlay) {
  struct Edge {
    GdkSurfaceEdge edge;
    GtkAlign h, v;
    bool corner;
    const char* cursor;
  };
  // The corners come after the edges on purpose: an overlay added later lies on top, so where a
  // corner covers the end of an edge strip the press goes to the corner.
  static constexpr Edge kEdges[] = {
      {GDK_SURFACE_EDGE_NORTH, GTK_ALIGN_FILL, GTK_ALIGN_START, false, "n-resize"},
      {GDK_SURFACE_EDGE_SOUTH, GTK_ALIGN_FILL, GTK_ALIGN_END, false, "s-resize"},
      {GDK_SURFACE_EDGE_WEST, GTK_ALIGN_START, GTK_ALIGN_FILL, false, "w-resize"},
      {GDK_SURFACE_EDGE_EAST, GTK_ALIGN_END, GTK_ALIGN_FILL, false, "e-resize"},
      {GDK_SURFACE_EDGE_NORTH_WEST, GTK_ALIGN_START, GTK_ALIGN_START, true, "nw-resize"},
      {GDK_SURFACE_EDGE_NORTH_EAST, GTK_ALIGN_END, GTK_ALIGN_START, true, "ne-resize"},
      {GDK_SURFACE_EDGE_SOUTH_WEST, GTK_ALIGN_START, GTK_ALIGN_END, true, "sw-resize"},
      {GDK_SURFACE_EDGE_SOUTH_EAST, GTK_ALIGN_END, GTK_ALIGN_END, true, "se-resize"},
  };
  const int border = context_->window.resizeBorder;
  for (const Edge& e : kEdges) {
    GtkWidget* zone = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    gtk_widget_set_halign(zone, e.h);
    gtk_widget_set_valign(zone, e.v);
    // Corners reach further along both edges so that they are easy to hit.
    const int along = 4 * border;
    // A size of -1 leaves the length to the FILL alignment. With a border of 5, the top strip is 5
    // high and as wide as the window, and a corner is 20 by 20.
    gtk_widget_set_size_request(zone, e.corner ? along : (e.h == GTK_ALIGN_FILL ? -1 : border),
                                e.corner ? along : (e.v == GTK_ALIGN_FILL ? -1 : border));
    gtk_widget_set_cursor_from_name(zone, e.cursor);
    auto click = adopt(gtk_gesture_click_new());
    gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(click.get()), GDK_BUTTON_PRIMARY);
    // The callback's one data pointer is taken by the shell, so the edge travels on the gesture
    // itself.
    g_object_set_data(G_OBJECT(click.get()), "wendra-edge", GINT_TO_POINTER(e.edge));
    g_signal_connect(click.get(), "pressed",
                     G_CALLBACK(+[](GtkGestureClick* gesture, int, double, double, gpointer self) {
                       auto* shell = static_cast<GtkShell*>(self);
                       GdkEvent* event = gtk_event_controller_get_current_event(GTK_EVENT_CONTROLLER(gesture));
                       GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(shell->window_));
                       if (!event || !surface) return;
                       double x = 0;
                       double y = 0;
                       // Takes the position from the event, where it is relative to the surface,
                       // as the resize call expects. The coordinates the signal passes are
                       // relative to the small zone and are left unnamed.
                       gdk_event_get_position(event, &x, &y);
                       const auto edge = static_cast<GdkSurfaceEdge>(
                           GPOINTER_TO_INT(g_object_get_data(G_OBJECT(gesture), "wendra-edge")));
                       // Claiming the press keeps other gestures from acting on it while the
                       // window manager resizes.
                       gtk_gesture_set_state(GTK_GESTURE(gesture), GTK_EVENT_SEQUENCE_CLAIMED);
                       gdk_toplevel_begin_resize(GDK_TOPLEVEL(surface), edge, gdk_event_get_device(event),
                                                 GDK_BUTTON_PRIMARY, x, y, gdk_event_get_time(event));
                     }),
                     this);
    // The widget takes over the controller's reference, hence release().
    gtk_widget_add_controller(zone, GTK_EVENT_CONTROLLER(click.release()));
    gtk_overlay_add_overlay(overlay, zone);
    edges_.push_back(zone);
  }
}

// GTK 4 cannot place a window; on X11 it is moved to the centre of its monitor
// once mapped. Other displays leave the placement to their compositor.
void GtkShell::placeOnScreen() {
  GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(window_));
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window_));
  if (!surface || !GDK_IS_X11_DISPLAY(display)) return;
  GdkMonitor* monitor = gdk_display_get_monitor_at_surface(display, surface);
  if (!monitor) return;
  GdkRectangle area;
  gdk_monitor_get_geometry(monitor, &area);
  const int scale = gdk_surface_get_scale_factor(surface);
  // Centres the configured size in logical pixels, while Xlib counts device pixels. A window of
  // 1280 by 820 on a monitor of 1920 by 1080 at the origin goes to (320, 130); with a scale of 2
  // the call gets (640, 260).
  const int x = area.x + (area.width - context_->window.width) / 2;
  const int y = area.y + (area.height - context_->window.height) / 2;
  XMoveWindow(gdk_x11_display_get_xdisplay(display), gdk_x11_surface_get_xid(surface), x * scale, y * scale);
}

// GTK 4 takes window icons only from the icon theme; on X11 the program's own
// picture goes straight into the window's icon property.
void GtkShell::setX11Icon() {
  GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(window_));
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window_));
  if (!surface || !GDK_IS_X11_DISPLAY(display) || context_->icon.empty()) return;
  std::vector<unsigned long> data;  // format 32 properties are longs in Xlib
  // The property holds the images one after another, each as its width, its height and then its
  // pixels. The pictures are square, so the size goes in twice: one of 32 by 32 takes 2 + 1024 =
  // 1026 entries.
  for (const IconImage& image : context_->icon) {
    data.push_back(static_cast<unsigned long>(image.size));
    data.push_back(static_cast<unsigned long>(image.size));
    data.insert(data.end(), image.argb.begin(), image.argb.end());
  }
  Display* xdisplay = gdk_x11_display_get_xdisplay(display);
  XChangeProperty(xdisplay, gdk_x11_surface_get_xid(surface), XInternAtom(xdisplay, "_NET_WM_ICON", False),
                  XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(data.data()),
                  static_cast<int>(data.size()));
}

// Prepares the toolkit, the web context and the window and presents it, but does not run the main
// loop. A display that cannot be opened is the one failure it reports, and that comes before a
// scheme is registered or a widget made.
Result<Unit> GtkShell::open(const AppContext& context, ShellDelegate& delegate) {
  context_ = &context;
  delegate_ = &delegate;
  const WindowConfig& config = context.window;
  const std::string appDir = std::string(kAppId);
  // The program's name on the desktop: window class and icon lookup.
  g_set_prgname(appDir.c_str());
  g_set_application_name(std::string(kProductName).c_str());
  // Comes before GTK starts, so that the variable is in place when a renderer is picked. The
  // result is kept for programs launched later.
  ownRenderer_ = chooseSoftwareRenderer();
  if (!gtk_init_check()) return fail("cannot open the display");

  registerSchemes();
  content_ = adopt(webkit_user_content_manager_new());
  const std::string allowed = std::string(kPageOrigin) + "/*";
  // WebKit expects a list that ends in null. With this pattern the scripts go only into pages from
  // the page's own origin, and since they are injected at document start, they have run before the
  // page's own scripts.
  const char* const allowList[] = {allowed.c_str(), nullptr};
  for (std::string_view script : context.scripts) {
    UserScriptPtr userScript(webkit_user_script_new(std::string(script).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allowList, nullptr));
    webkit_user_content_manager_add_script(content_.get(), userScript.get());
  }
  settings_ = adopt(webkit_settings_new());
  webkit_settings_set_enable_javascript(settings_.get(), TRUE);
  webkit_settings_set_enable_html5_local_storage(settings_.get(), TRUE);
  webkit_settings_set_enable_developer_extras(settings_.get(), FALSE);
  // The ribbon's Paste reads the clipboard from script.
  webkit_settings_set_javascript_can_access_clipboard(settings_.get(), TRUE);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings_.get(), FALSE);
  // Without a graphics device, drawing the window without compositing is faster.
  if (!hasRenderNode()) {
    webkit_settings_set_hardware_acceleration_policy(settings_.get(), WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }

  // What the page keeps in local storage lies here between runs. The subfolder holds WebKit's
  // files apart from whatever else is in the program's data folder.
  GCharPtr dataDir(g_build_filename(g_get_user_data_dir(), appDir.c_str(), "webview", nullptr));
  GCharPtr cacheDir(g_build_filename(g_get_user_cache_dir(), appDir.c_str(), nullptr));
  session_ = adopt(webkit_network_session_new(dataDir.get(), cacheDir.get()));

  window_ = GTK_WINDOW(gtk_window_new());
  gtk_window_set_title(window_, std::string(config.title).c_str());
  gtk_window_set_default_size(window_, config.width, config.height);
  gtk_widget_set_size_request(GTK_WIDGET(window_), config.minWidth, config.minHeight);
  gtk_window_set_decorated(window_, config.decorated);
  gtk_window_set_resizable(window_, config.resizable);
  gtk_window_set_icon_name(window_, appDir.c_str());
  gtk_widget_set_name(GTK_WIDGET(window_), std::string(config.label).c_str());

  overlay_ = GTK_OVERLAY(gtk_overlay_new());
  gtk_window_set_child(window_, GTK_WIDGET(overlay_));
  addResizeEdges(overlay_);

  // Remember the press the page is handling, for a move it asks for.
  auto presses = adopt(gtk_event_controller_legacy_new());
  // The capture phase goes from the window inwards, so the press is recorded before the web view
  // sees it. The page can then ask for a move in its own handler and find the right press stored.
  gtk_event_controller_set_propagation_phase(presses.get(), GTK_PHASE_CAPTURE);
  g_signal_connect(presses.get(), "event", G_CALLBACK(+[](GtkEventControllerLegacy*, GdkEvent* event, gpointer self) {
                     if (gdk_event_get_event_type(event) == GDK_BUTTON_PRESS) {
                       auto* shell = static_cast<GtkShell*>(self);
                       shell->lastPress_.device = gdk_event_get_device(event);
                       shell->lastPress_.button = static_cast<int>(gdk_button_event_get_button(event));
                       gdk_event_get_position(event, &shell->lastPress_.x, &shell->lastPress_.y);
                       shell->lastPress_.time = gdk_event_get_time(event);
                     }
                     // Lets the event go on to the web view; this controller only watches.
                     return FALSE;
                   }),
                   this);
  gtk_widget_add_controller(GTK_WIDGET(window_), presses.release());

  // The context-menu keys would open a menu of the toolkit's own over the page; the
  // page's menu opens instead when the page listens for them.
  auto menuKeys = adopt(gtk_event_controller_key_new());
  gtk_event_controller_set_propagation_phase(menuKeys.get(), GTK_PHASE_CAPTURE);
  g_signal_connect(menuKeys.get(), "key-pressed",
                   G_CALLBACK(+[](GtkEventControllerKey*, guint key, guint, GdkModifierType state, gpointer self) -> gboolean {
                     // The mask leaves out Caps Lock and Num Lock, so the Menu key still counts
                     // while one of them is on. Ctrl or Alt held with it makes mods non-zero, and
                     // the key passes through.
                     const auto mods = state & gtk_accelerator_get_default_mod_mask();
                     if (!((key == GDK_KEY_Menu && mods == 0) || (key == GDK_KEY_F10 && mods == GDK_SHIFT_MASK))) return FALSE;
                     // A true answer stops the key here; with false it goes on to the web view.
                     return static_cast<GtkShell*>(self)->delegate_->onMenuKey();
                   }),
                   this);
  gtk_widget_add_controller(GTK_WIDGET(window_), GTK_EVENT_CONTROLLER(menuKeys.release()));

  g_signal_connect(window_, "close-request", G_CALLBACK(+[](GtkWindow*, gpointer self) -> gboolean {
                     // A true answer keeps the window open. On false GTK's default handler
                     // destroys it, which leads to the "destroy" signal below.
                     return static_cast<GtkShell*>(self)->delegate_->onCloseRequested();
                   }),
                   this);
  g_signal_connect(window_, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                     auto* shell = static_cast<GtkShell*>(self);
                     // The pointers are cleared because the shell can outlive its window: calls
                     // that come later find null and return.
                     shell->window_ = nullptr;
                     shell->view_ = nullptr;
                     g_main_loop_quit(shell->loop_.get());
                   }),
                   this);
  g_signal_connect(window_, "realize", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                     // At this point the X window exists but has not been shown yet, so the icon
                     // is in place when it first appears.
                     static_cast<GtkShell*>(self)->setX11Icon();
                   }),
                   this);
  g_signal_connect(window_, "map", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                     auto* shell = static_cast<GtkShell*>(self);
                     shell->placeOnScreen();
                     GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(shell->window_));
                     // The surface does not exist until the window is realized, so its signal
                     // cannot be connected along with the others in open().
                     g_signal_connect(surface, "layout", G_CALLBACK(+[](GdkSurface* s, int w, int h, gpointer me) {
                                        const int scale = gdk_surface_get_scale_factor(s);
                                        Size size;
                                        // The signal gives logical pixels and the delegate gets
                                        // device pixels: 1280 by 820 at a scale of 2 is reported
                                        // as 2560 by 1640.
                                        size.width = w * scale;
                                        size.height = h * scale;
                                        static_cast<GtkShell*>(me)->delegate_->onResized(size);
                                      }),
                                      shell);
                   }),
                   this);
  g_signal_connect(window_, "notify::maximized", G_CALLBACK(+[](GObject*, GParamSpec*, gpointer self) {
                     auto* shell = static_cast<GtkShell*>(self);
                     // There is nothing to resize while the window fills the screen, and the zones
                     // would catch clicks meant for the rim of the page.
                     const bool framed = !gtk_window_is_maximized(shell->window_) &&
                                         !gtk_window_is_fullscreen(shell->window_);
                     for (GtkWidget* edge : shell->edges_) gtk_widget_set_visible(edge, framed);
                   }),
                   this);

  if (automation_) {
    // The driver asks for the view it controls; it takes the window's place.
    WebKitWebContext* web = webkit_web_context_get_default();
    webkit_web_context_set_automation_allowed(web, TRUE);
    // No view is made in this branch, so the window comes up empty and view_ stays null until the
    // driver starts a session and asks for one.
    g_signal_connect(web, "automation-started", G_CALLBACK(+[](WebKitWebContext*, WebKitAutomationSession* session,
                                                               gpointer self) {
                       ApplicationInfoPtr info(webkit_application_info_new());
                       webkit_application_info_set_name(info.get(), std::string(kProductName).c_str());
                       webkit_automation_session_set_application_info(session, info.get());
                       g_signal_connect(session, "create-web-view",
                                        G_CALLBACK(+[](WebKitAutomationSession*, gpointer me) -> WebKitWebView* {
                                          auto* shell = static_cast<GtkShell*>(me);
                                          WebKitWebView* view = shell->makeView(true);
                                          // When the driver closes its view the program ends:
                                          // destroy() leads to the window's "destroy" signal, and
                                          // that quits the main loop.
                                          g_signal_connect(view, "close", G_CALLBACK(+[](WebKitWebView*, gpointer s) {
                                                             static_cast<GtkShell*>(s)->destroy();
                                                           }),
                                                           shell);
                                          shell->showView(view);
                                          return view;
                                        }),
                                        self);
                     }),
                     this);
  } else {
    showView(makeView(false));
  }
  gtk_window_present(window_);
  return Unit{};
}

Result<Unit> GtkShell::run() {
  // If the window is already gone, its request to quit came before the loop was running and had no
  // effect; starting the loop now would wait without end.
  if (window_) g_main_loop_run(loop_.get());
  return Unit{};
}

// Calls callback with the shell as its data once the main loop has nothing more urgent to do. The
// result has to be stored: dropping it destroys the source, and the callback then does not run.
GSourcePtr GtkShell::whenIdle(GSourceFunc callback) {
  GSourcePtr source(g_idle_source_new());
  g_source_set_callback(source.get(), callback, this, nullptr);
  g_source_attach(source.get(), nullptr);
  return source;
}

void GtkShell::destroy() {
  // After the current IPC answer has gone out.
  destroyIdle_ = whenIdle([](gpointer self) {
    auto* shell = static_cast<GtkShell*>(self);
    // The window may have been closed in another way while this was waiting.
    if (shell->window_) gtk_window_destroy(shell->window_);
    return G_SOURCE_REMOVE;
  });
}

// Hands the drag over to the window manager. The page's request arrives after the press itself has
// been dispatched, so the details come from lastPress_, which the capture controller in open()
// filled in.
void GtkShell::startMove() {
  GdkSurface* surface = window_ ? gtk_native_get_surface(GTK_NATIVE(window_)) : nullptr;
  if (!surface || !lastPress_.device) return;
  gdk_toplevel_begin_move(GDK_TOPLEVEL(surface), lastPress_.device, lastPress_.button, lastPress_.x, lastPress_.y,
                          lastPress_.time);
}

WindowInfo GtkShell::info() const {
  WindowInfo w;
  w.label = std::string(context_->window.label);
  // After the window has gone, the label is the one thing filled in; the rest keeps its defaults.
  if (!window_) return w;
  GtkWidget* widget = GTK_WIDGET(window_);
  GdkDisplay* display = gtk_widget_get_display(widget);
  GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(window_));
  const int scale = surface ? gdk_surface_get_scale_factor(surface) : 1;
  w.title = gtk_window_get_title(window_) ? gtk_window_get_title(window_) : "";
  w.scaleFactor = scale;
  // Sizes and positions in the answer are device pixels, so GTK's logical ones are multiplied by
  // the scale.
  w.innerSize = {gtk_widget_get_width(widget) * scale, gtk_widget_get_height(widget) * scale};
  w.outerSize = w.innerSize;
  w.maximized = gtk_window_is_maximized(window_);
  w.fullscreen = gtk_window_is_fullscreen(window_);
  w.focused = gtk_window_is_active(window_);
  w.decorated = gtk_window_get_decorated(window_);
  w.resizable = gtk_window_get_resizable(window_);
  w.visible = gtk_widget_get_visible(widget);
  if (surface && GDK_IS_TOPLEVEL(surface)) {
    w.minimized = gdk_toplevel_get_state(GDK_TOPLEVEL(surface)) & GDK_TOPLEVEL_STATE_MINIMIZED;
  }
  gboolean preferDark = FALSE;
  GCharPtr themeName;
  {
    char* name = nullptr;
    g_object_get(gtk_settings_get_for_display(display), "gtk-application-prefer-dark-theme", &preferDark,
                 "gtk-theme-name", &name, nullptr);
    // g_object_get() returns a copy of the string, which the handle now owns and frees.
    themeName.reset(name);
  }
  // Some themes are dark by name alone: "Adwaita-dark" counts as dark even when the preference is
  // off.
  const bool darkName = themeName && g_str_has_suffix(themeName.get(), "-dark");
  w.theme = preferDark || darkName ? "dark" : "light";

  if (surface && GDK_IS_X11_DISPLAY(display)) {
    Display* xdisplay = gdk_x11_display_get_xdisplay(display);
    Window child;
    int x = 0, y = 0;
    // Asks where the window's corner (0, 0) lies on the root window. X answers in device pixels,
    // so no scale is applied. On other displays the position keeps its defaults.
    XTranslateCoordinates(xdisplay, gdk_x11_surface_get_xid(surface), DefaultRootWindow(xdisplay), 0, 0, &x, &y,
                          &child);
    w.innerPosition = w.outerPosition = {x, y};
  }
  if (surface) {
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
    double px = 0, py = 0;
    if (pointer && gdk_surface_get_device_position(surface, pointer, &px, &py, nullptr)) {
      // The pointer comes in logical pixels relative to the surface. With the window at (100, 50),
      // a scale of 2 and the pointer at (10.5, 20), the result is (121, 90).
      w.cursor = {w.innerPosition.x + static_cast<int>(px * scale), w.innerPosition.y + static_cast<int>(py * scale)};
    }
  }
  const auto describe = [](GdkMonitor* m) {
    GdkRectangle area;
    gdk_monitor_get_geometry(m, &area);
    const int s = gdk_monitor_get_scale_factor(m);
    const char* connector = gdk_monitor_get_connector(m);
    // Uses the monitor's own scale, which can differ from the window's: 1920 by 1080 at a scale of
    // 2 is reported as 3840 by 2160.
    return Monitor{connector ? connector : "", {area.x * s, area.y * s}, {area.width * s, area.height * s},
                   static_cast<double>(s)};
  };
  GListModel* monitors = gdk_display_get_monitors(display);
  for (guint i = 0; i < g_list_model_get_n_items(monitors); ++i) {
    // The list model returns a new reference for each item, so it is adopted and dropped at the
    // end of the turn.
    auto monitor = adopt(GDK_MONITOR(g_list_model_get_item(monitors, i)));
    w.monitors.push_back(describe(monitor.get()));
  }
  // GTK has no primary monitor; the first one stands for it.
  if (!w.monitors.empty()) w.primaryMonitor = w.monitors.front();
  if (surface) {
    if (GdkMonitor* current = gdk_display_get_monitor_at_surface(display, surface)) w.currentMonitor = describe(current);
  }
  return w;
}

void GtkShell::emit(std::string_view event, const Json& payload) {
  if (!view_) return;
  // The script tests for the receiver first, so an event sent before the page has set it up is
  // dropped without a script error. JSON text serves as a JavaScript literal, which takes care of
  // quoting. The replace handler puts U+FFFD in place of bytes that are not UTF-8, where the
  // default one would throw.
  const std::string script = "window.__WENDRA_IPC__ && window.__WENDRA_IPC__.deliver(" +
                             Json(event).dump(-1, ' ', false, Json::error_handler_t::replace) + ", " +
                             payload.dump(-1, ' ', false, Json::error_handler_t::replace) + ");";
  webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// Shows the chooser and returns at once; done is called later from finishPick(). GTK supplies the
// button labels, as both are null. defaultPath has an effect only when saving.
void GtkShell::pickFile(GtkFileChooserAction action, const char* title, const std::vector<FileFilter>& filters,
                        const std::string& defaultPath, std::function<void(std::optional<std::string>)> done) {
  auto dialog = adopt(gtk_file_chooser_native_new(title, window_, action, nullptr, nullptr));
  GtkNativeDialog* native = GTK_NATIVE_DIALOG(dialog.get());
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog.get());
  gtk_native_dialog_set_modal(native, TRUE);
  for (const FileFilter& f : filters) {
    auto filter = adopt(gtk_file_filter_new());
    gtk_file_filter_set_name(filter.get(), f.name.c_str());
    // Suffixes are given without the dot and, unlike patterns, match in either case: "docx" also
    // lets "A.DOCX" through.
    for (const std::string& ext : f.extensions) gtk_file_filter_add_suffix(filter.get(), ext.c_str());
    gtk_file_chooser_add_filter(chooser, filter.get());
  }
  if (action == GTK_FILE_CHOOSER_ACTION_SAVE && !defaultPath.empty()) {
    // Setting both a folder and a file breaks GTK 4.8's chooser: the folder is
    // given only together with a bare name.
    GCharPtr base(g_path_get_basename(defaultPath.c_str()));
    GCharPtr dir(g_path_get_dirname(defaultPath.c_str()));
    // "/docs/a.docx" opens the folder "/docs", if it exists, with "a.docx" as the name. A bare
    // "a.docx" has "." for its folder and sets only the name.
    if (g_path_is_absolute(defaultPath.c_str()) && g_file_test(dir.get(), G_FILE_TEST_IS_DIR)) {
      auto folder = adopt(g_file_new_for_path(dir.get()));
      gtk_file_chooser_set_current_folder(chooser, folder.get(), nullptr);
    }
    gtk_file_chooser_set_current_name(chooser, base.get());
  }
  g_signal_connect(native, "response", G_CALLBACK(+[](GtkNativeDialog* d, int response, gpointer self) {
                     static_cast<GtkShell*>(self)->finishPick(d, response);
                   }),
                   this);
  // GTK does not keep a native chooser alive by itself, so the Pick has to hold it while it is
  // open. It is stored before the dialog is shown, since finishPick() looks for it there.
  picks_.push_back(Pick{std::move(dialog), std::move(done)});
  gtk_native_dialog_show(native);
}

void GtkShell::finishPick(GtkNativeDialog* dialog, int response) {
  const auto it = std::find_if(picks_.begin(), picks_.end(),
                               [&](const Pick& p) { return GTK_NATIVE_DIALOG(p.dialog.get()) == dialog; });
  if (it == picks_.end()) return;
  // Taken out of the list before done is called, because done may open another chooser and so
  // change picks_. The local also keeps the dialog alive until this method ends.
  Pick pick = std::move(*it);
  picks_.erase(it);
  std::optional<std::string> path;
  if (response == GTK_RESPONSE_ACCEPT) {
    if (auto file = adopt(gtk_file_chooser_get_file(GTK_FILE_CHOOSER(dialog)))) {
      // A file without a local path gives null here and is answered like a cancelled dialog, with
      // nothing.
      if (GCharPtr p{g_file_get_path(file.get())}) path = p.get();
    }
  }
  gtk_native_dialog_destroy(dialog);
  pick.done(std::move(path));
}

void GtkShell::pickOpenFile(const OpenOptions& options, std::function<void(std::optional<std::string>)> done) {
  pickFile(GTK_FILE_CHOOSER_ACTION_OPEN, "Open", options.filters, options.defaultPath, std::move(done));
}

void GtkShell::pickSavePath(const SaveOptions& options, std::function<void(std::optional<std::string>)> done) {
  pickFile(GTK_FILE_CHOOSER_ACTION_SAVE, "Save As", options.filters, options.defaultPath, std::move(done));
}

void GtkShell::showMessage(const MessageOptions& options, std::function<void(bool)> done) {
  // The message goes in as an argument to "%s", so a percent sign in it is shown and not read as a
  // format.
  GtkWidget* dialog = gtk_message_dialog_new(window_, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                             options.withCancel ? GTK_MESSAGE_QUESTION : GTK_MESSAGE_INFO,
                                             options.withCancel ? GTK_BUTTONS_OK_CANCEL : GTK_BUTTONS_OK, "%s",
                                             options.message.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), options.title.c_str());
  // The dialog outlives this call, so done moves to the heap. The signal connection owns it, and
  // destroyClosureData frees it when the connection goes.
  auto owned = std::make_unique<std::function<void(bool)>>(std::move(done));
  g_signal_connect_data(dialog, "response", G_CALLBACK(+[](GtkDialog* d, int response, gpointer data) {
                          (*static_cast<std::function<void(bool)>*>(data))(response == GTK_RESPONSE_OK);
                          // Whoever asked has had the answer by now: true for OK, and false for
                          // Cancel or another way of closing the dialog.
                          gtk_window_destroy(GTK_WINDOW(d));
                        }),
                        owned.release(), destroyClosureData<std::function<void(bool)>>, GConnectFlags(0));
  gtk_window_present(GTK_WINDOW(dialog));
}

using PaperSizePtr = Owned<GtkPaperSize, gtk_paper_size_free>;
// Owned takes a single function as its release, so this one frees both the list and the paper
// sizes in it, which GTK gives to the caller together.
void freePaperList(GList* list) { g_list_free_full(list, reinterpret_cast<GDestroyNotify>(gtk_paper_size_free)); }

// The system's named paper of this size (points, standing upright), so that the
// print dialog shows "A4" or "US Letter" rather than a custom size.
PaperSizePtr paperOfSize(double width, double height) {
  // FALSE leaves out custom sizes set up by the user.
  Owned<GList, freePaperList> sizes(gtk_paper_size_get_paper_sizes(FALSE));
  for (GList* l = sizes.get(); l; l = l->next) {
    auto* paper = static_cast<GtkPaperSize*>(l->data);
    // A difference of less than one point is put down to rounding. A4 is about 595.28 by 841.89
    // points, so a page of 595 by 842 still finds it.
    if (std::abs(gtk_paper_size_get_width(paper, GTK_UNIT_POINTS) - width) < 1 &&
        std::abs(gtk_paper_size_get_height(paper, GTK_UNIT_POINTS) - height) < 1) {
      // A copy, because the list and the papers in it are freed on return.
      return PaperSizePtr(gtk_paper_size_copy(paper));
    }
  }
  return PaperSizePtr(gtk_paper_size_new_custom("wendra-document", "Document", width, height, GTK_UNIT_POINTS));
}

GObjectPtr<GtkPageSetup> pageSetupFor(const PrintOptions& options) {
  // The paper is looked up upright and then turned: 842 by 595 points finds A4 as 595 by 842 and
  // is marked landscape. A square page counts as portrait.
  const bool landscape = options.width > options.height;
  PaperSizePtr paper = paperOfSize(std::min(options.width, options.height), std::max(options.width, options.height));
  auto setup = adopt(gtk_page_setup_new());
  gtk_page_setup_set_paper_size(setup.get(), paper.get());
  gtk_page_setup_set_orientation(setup.get(), landscape ? GTK_PAGE_ORIENTATION_LANDSCAPE : GTK_PAGE_ORIENTATION_PORTRAIT);
  // The page's sheets carry the document's margins, header and footer themselves.
  for (auto setMargin : {gtk_page_setup_set_top_margin, gtk_page_setup_set_bottom_margin, gtk_page_setup_set_left_margin,
                         gtk_page_setup_set_right_margin}) {
    setMargin(setup.get(), 0, GTK_UNIT_POINTS);
  }
  return setup;
}

// Sets up a print and returns; an idle callback then runs startPrint(), and settlePrint() takes
// the outcome. There is one print at a time: printing_ stays set until the moment done is called,
// and a second request is refused meanwhile.
void GtkShell::print(const PrintOptions& options, std::function<void(Result<bool>)> done) {
  if (!view_) return done(fail("There is no page to print."));
  if (printing_) return done(fail("A print is already under way."));
  auto operation = adopt(webkit_print_operation_new(view_));
  webkit_print_operation_set_page_setup(operation.get(), pageSetupFor(options).get());
  auto settings = adopt(gtk_print_settings_new());
  if (!options.title.empty()) gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_BASENAME, options.title.c_str());
  if (!printTarget_.empty()) {
    GCharPtr uri(g_filename_to_uri(printTarget_.c_str(), nullptr, nullptr));
    // Names GTK's own file printer. Together with the format and the URI this lets the operation
    // run without a dialog.
    gtk_print_settings_set_printer(settings.get(), "Print to File");
    gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_URI, uri.get());
  }
  webkit_print_operation_set_print_settings(operation.get(), settings.get());
  g_signal_connect(operation.get(), "finished", G_CALLBACK(+[](WebKitPrintOperation*, gpointer self) {
                     // true stands for printed and false for a dialog the user cancelled; a
                     // failure comes as an error.
                     static_cast<GtkShell*>(self)->settlePrint(true);
                   }),
                   this);
  g_signal_connect(operation.get(), "failed", G_CALLBACK(+[](WebKitPrintOperation*, GError* error, gpointer self) {
                     static_cast<GtkShell*>(self)->settlePrint(fail(std::string("Printing failed: ") + error->message));
                   }),
                   this);
  printing_ = std::make_unique<Printing>();
  printing_->operation = std::move(operation);
  printing_->done = std::move(done);
  // The dialog runs a loop of its own until it closes: not inside the IPC request's handler.
  printing_->start = whenIdle([](gpointer self) {
    static_cast<GtkShell*>(self)->startPrint();
    return G_SOURCE_REMOVE;
  });
}

void GtkShell::startPrint() {
  WebKitPrintOperation* operation = printing_->operation.get();
  // Only starts the print; the "finished" or "failed" signal reports its end later.
  if (!printTarget_.empty()) return webkit_print_operation_print(operation);
  // The dialog's own loop can deliver the operation's signals before the call returns. With this
  // flag set, settlePrint() records the outcome but does not schedule the answer, which would free
  // the operation while its call is still running.
  printing_->dialogOpen = true;
  const WebKitPrintOperationResponse response = webkit_print_operation_run_dialog(operation, window_);
  printing_->dialogOpen = false;
  if (response == WEBKIT_PRINT_OPERATION_RESPONSE_CANCEL) printing_->outcome = false;
  // No outcome yet means that the print is still under way, and its signal will settle it.
  if (printing_->outcome) settlePrint(*printing_->outcome);
}

// Can be called more than once for one print, but answers once. The first outcome stays: WebKit
// sends "finished" after "failed" as well, and that later true must not replace the error.
void GtkShell::settlePrint(Result<bool> outcome) {
  if (!printing_ || printing_->finish) return;
  if (!printing_->outcome) printing_->outcome = std::move(outcome);
  if (printing_->dialogOpen) return;
  // Outside the operation's own signal: the answer lets go of it.
  printing_->finish = whenIdle([](gpointer self) {
    // Moved out first, so that printing_ is empty when done runs and done may start another print.
    // The local frees the operation and this very source at the end, and GLib allows a source to
    // be destroyed from its own callback.
    std::unique_ptr<Printing> printing = std::move(static_cast<GtkShell*>(self)->printing_);
    printing->done(std::move(*printing->outcome));
    return G_SOURCE_REMOVE;
  });
}

}  // namespace

std::unique_ptr<Shell> makePlatformShell(bool automation) { return std::make_unique<GtkShell>(automation); }

}  // namespace wendra
