// The window service on X11, through xcb: EWMH when a window manager offers
// it (_NET_CLIENT_LIST, _NET_WM_PID, _NET_ACTIVE_WINDOW, _NET_WM_STATE),
// else ICCCM (the root window's children, WM_CLASS, WM_NAME, WM_DELETE_WINDOW).
#include "launcher/platform/linux_services.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#ifdef VX_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace vx::launcher {

#ifdef VX_HAVE_XCB
namespace {

// Finds, describes and steers other programs' windows over a connection that the object owns until
// its destructor. A query takes the candidates from TopLevels, turns each into a WindowInfo
// through Describe and filters on that, so it costs several blocking round trips per window and
// shows only the state at that moment. The actions merely queue requests, so each ends in
// xcb_flush; without it they could stay in the output buffer.
class X11WindowSystem : public WindowSystem {
 public:
  explicit X11WindowSystem(xcb_connection_t* c) : c_(c) {
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    // Interned once here because each Intern call waits for a server reply; later lookups through
    // Atom stay local.
    for (auto& [name, atom] : atoms_) atom = Intern(name);
  }
  ~X11WindowSystem() override { xcb_disconnect(c_); }

  std::vector<WindowInfo> FindByTitle(const QString& title) override {
    std::vector<WindowInfo> out;
    for (xcb_window_t w : TopLevels()) {
      WindowInfo info = Describe(w);
      if (info.title == title) out.push_back(info);
    }
    return out;
  }

  // A window without _NET_WM_PID is described with pid 0, so it is not found under its real
  // process id.
  std::vector<WindowInfo> WindowsOf(std::int64_t pid) override {
    std::vector<WindowInfo> out;
    for (xcb_window_t w : TopLevels()) {
      WindowInfo info = Describe(w);
      if (info.pid == pid) out.push_back(info);
    }
    return out;
  }

  // Tests for being mapped, not merely for existing: a destroyed window gives no reply and a
  // withdrawn one is unmapped, and both yield false. The wait for closing windows relies on this,
  // since a program may hide its window instead of destroying it.
  bool Exists(std::uint64_t id) override {
    auto* r = xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, Id(id)), nullptr);
    const bool mapped = r && r->map_state != XCB_MAP_STATE_UNMAPPED;
    std::free(r);
    return mapped;
  }

  void Activate(std::uint64_t id) override {
    if (HasEwmh()) {
      // The leading 2 is the EWMH source indication for pagers and similar tools that act for the
      // user; a window manager may treat a plain application's request with more reserve.
      SendToRoot(Id(id), Atom("_NET_ACTIVE_WINDOW"), {2, XCB_CURRENT_TIME, 0, 0, 0});
    } else {
      // Without a client list the window is raised and focused directly. X refuses the focus to a
      // window that is not viewable, so a minimised one has to be mapped first.
      const uint32_t above = XCB_STACK_MODE_ABOVE;
      xcb_configure_window(c_, Id(id), XCB_CONFIG_WINDOW_STACK_MODE, &above);
      xcb_set_input_focus(c_, XCB_INPUT_FOCUS_POINTER_ROOT, Id(id), XCB_CURRENT_TIME);
    }
    xcb_flush(c_);
  }

  void Restore(std::uint64_t id) override {
    // Mapping an iconic window asks for its normal state (ICCCM 4.1.4).
    xcb_map_window(c_, Id(id));
    if (HasEwmh()) SendToRoot(Id(id), Atom("_NET_ACTIVE_WINDOW"), {2, XCB_CURRENT_TIME, 0, 0, 0});
    xcb_flush(c_);
  }

  void ShowNormal(std::uint64_t id) override {
    xcb_map_window(c_, Id(id));
    xcb_flush(c_);
  }

  // Asks the client to close itself, so it may prompt the user or decline, and returns without
  // waiting. With an empty event mask X delivers the message to the client that created the
  // window.
  void RequestClose(std::uint64_t id) override {
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = Id(id);
    ev.type = Atom("WM_PROTOCOLS");
    ev.data.data32[0] = Atom("WM_DELETE_WINDOW");
    ev.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c_, 0, Id(id), XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ev));
    xcb_flush(c_);
  }

 private:
  static xcb_window_t Id(std::uint64_t id) { return static_cast<xcb_window_t>(id); }

  xcb_atom_t Intern(const char* name) {
    // The 0 means that an unknown name is created, so XCB_ATOM_NONE is left to mark a failed
    // request.
    auto* r = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(r);
    return a;
  }

  // A name that is not in atoms_ yields XCB_ATOM_NONE without asking the server, so a newly used
  // atom must be added to that table.
  xcb_atom_t Atom(const char* name) const {
    for (const auto& [n, a] : atoms_)
      if (std::strcmp(n, name) == 0) return a;
    return XCB_ATOM_NONE;
  }

  // The raw value of a property (at most 64 KiB). The value's length from
  // xcb counts bytes already, whatever the property's format.
  QByteArray Property(xcb_window_t w, xcb_atom_t prop, xcb_atom_t type) {
    // The length is given in 32-bit units: 16384 * 4 = 65536 bytes. A missing property, a vanished
    // window and a property of another type than requested all end as an empty array.
    auto* r = xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, prop, type, 0, 16384), nullptr);
    QByteArray out;
    if (r && r->type != XCB_ATOM_NONE)
      out = QByteArray(static_cast<const char*>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
    std::free(r);
    return out;
  }

  std::vector<uint32_t> Cardinals(xcb_window_t w, xcb_atom_t prop, xcb_atom_t type) {
    const QByteArray b = Property(w, prop, type);
    // Whole 4-byte values only: 10 bytes would give 2 values and drop the rest.
    std::vector<uint32_t> v(static_cast<std::size_t>(b.size()) / 4);
    if (!v.empty()) std::memcpy(v.data(), b.constData(), v.size() * 4);
    return v;
  }

  // Asked anew on each call, so a window manager that starts or ends later is noticed. An empty
  // client list counts as no EWMH.
  bool HasEwmh() { return !Cardinals(root_, Atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW).empty(); }

  std::vector<xcb_window_t> TopLevels() {
    const auto list = Cardinals(root_, Atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
    if (!list.empty()) return {list.begin(), list.end()};
    std::vector<xcb_window_t> out;
    // A child of the root that has WM_CLASS is taken as the client itself, and its own children
    // are not searched.
    for (xcb_window_t child : Children(root_)) {
      if (!Property(child, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING).isEmpty()) {
        out.push_back(child);
        continue;
      }
      // A window manager's frame: the client is one level down.
      for (xcb_window_t inner : Children(child))
        if (!Property(inner, Atom("WM_STATE"), XCB_ATOM_ANY).isEmpty()) out.push_back(inner);
    }
    return out;
  }

  std::vector<xcb_window_t> Children(xcb_window_t w) {
    auto* r = xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr);
    std::vector<xcb_window_t> out;
    if (r) {
      const xcb_window_t* ch = xcb_query_tree_children(r);
      out.assign(ch, ch + xcb_query_tree_children_length(r));
    }
    std::free(r);
    return out;
  }

  WindowInfo Describe(xcb_window_t w) {
    WindowInfo info;
    info.id = w;
    // The UTF-8 title is preferred; WM_NAME is read, as Latin-1, only when that one is missing or
    // empty.
    QByteArray name = Property(w, Atom("_NET_WM_NAME"), Atom("UTF8_STRING"));
    info.title = name.isEmpty() ? QString::fromLatin1(Property(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING))
                                : QString::fromUtf8(name);
    // WM_CLASS holds two null-terminated strings, instance and class: "app\0App\0" splits into
    // "app", "App" and "", so index 1 is the class.
    const QList<QByteArray> cls = Property(w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING).split('\0');
    if (cls.size() >= 2) info.windowClass = QString::fromLatin1(cls[1]);
    auto* a = xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr);
    // Viewable also needs every ancestor to be mapped, which is stricter than the test in Exists.
    info.visible = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(a);
    const auto wmState = Cardinals(w, Atom("WM_STATE"), Atom("WM_STATE"));
    const auto netState = Cardinals(w, Atom("_NET_WM_STATE"), XCB_ATOM_ATOM);
    // Either sign is enough: 3 is the iconic state of ICCCM, and the hidden atom is its EWMH
    // counterpart.
    info.minimised = (!wmState.empty() && wmState[0] == 3) ||
                     std::find(netState.begin(), netState.end(), Atom("_NET_WM_STATE_HIDDEN")) != netState.end();
    const auto pid = Cardinals(w, Atom("_NET_WM_PID"), XCB_ATOM_CARDINAL);
    info.pid = pid.empty() ? 0 : pid[0];
    return info;
  }

  // The message goes to the root with the substructure masks because a window manager listens
  // there; ev.window names the window that is meant.
  void SendToRoot(xcb_window_t w, xcb_atom_t type, std::array<uint32_t, 5> data) {
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = w;
    ev.type = type;
    for (int i = 0; i < 5; ++i) ev.data.data32[i] = data[static_cast<std::size_t>(i)];
    xcb_send_event(c_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
  }

  xcb_connection_t* c_;
  xcb_window_t root_;
  std::pair<const char*, xcb_atom_t> atoms_[11] = {
      {"_NET_CLIENT_LIST", 0}, {"_NET_WM_PID", 0},     {"_NET_ACTIVE_WINDOW", 0},
      {"_NET_WM_STATE", 0},    {"_NET_WM_STATE_HIDDEN", 0}, {"_NET_WM_NAME", 0},
      {"UTF8_STRING", 0},      {"WM_STATE", 0},        {"WM_PROTOCOLS", 0},
      {"WM_DELETE_WINDOW", 0}, {"WM_CHANGE_STATE", 0}};
};

// The lamps of the core keyboard: the server's LED mask has LED n in bit
// n - 1, and the X keyboard maps Caps Lock to LED 1, Num Lock to LED 2 and
// Scroll Lock to LED 3.
class X11KeyboardIndicators : public KeyboardIndicators {
 public:
  explicit X11KeyboardIndicators(xcb_connection_t* c) : c_(c) {}
  ~X11KeyboardIndicators() override { xcb_disconnect(c_); }
  X11KeyboardIndicators(const X11KeyboardIndicators&) = delete;
  X11KeyboardIndicators& operator=(const X11KeyboardIndicators&) = delete;

  std::optional<KeyLocks> Read() override {
    // A lost connection gives nullopt, which keeps "unknown" apart from "all lamps off".
    if (xcb_connection_has_error(c_)) return std::nullopt;
    auto* r = xcb_get_keyboard_control_reply(c_, xcb_get_keyboard_control(c_), nullptr);
    if (!r) return std::nullopt;
    const uint32_t mask = r->led_mask;
    std::free(r);
    // For example, a mask of 5 (binary 101) gives caps and scroll on and num off.
    return KeyLocks{(mask & 1u) != 0, (mask & 2u) != 0, (mask & 4u) != 0};
  }

 private:
  xcb_connection_t* c_;
};

// Each call opens a separate connection, which the object built on it closes. xcb_connect reports
// failure through an error state on the connection it returns, and that connection must still be
// disconnected to free it.
xcb_connection_t* ConnectDisplay() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return nullptr;
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (c && !xcb_connection_has_error(c)) return c;
  if (c) xcb_disconnect(c);
  return nullptr;
}

}  // namespace
#endif

std::unique_ptr<KeyboardIndicators> MakeKeyboardIndicators() {
#ifdef VX_HAVE_XCB
  if (xcb_connection_t* c = ConnectDisplay()) return std::make_unique<X11KeyboardIndicators>(c);
#endif
  return std::make_unique<NoKeyboardIndicators>();
}

std::unique_ptr<WindowSystem> MakeWindowSystem() {
#ifdef VX_HAVE_XCB
  if (xcb_connection_t* c = ConnectDisplay()) return std::make_unique<X11WindowSystem>(c);
#endif
  return std::make_unique<NullWindowSystem>();
}

}  // namespace vx::launcher
