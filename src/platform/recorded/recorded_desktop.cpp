#include "platform/recorded/recorded_desktop.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <fstream>
#include <limits>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

namespace tw {

namespace {

// The inverse of the absolute-move scaling x -> trunc(65535.0 / (size - 1) * x): rounding to the
// nearest pixel lands back on x exactly, because truncation loses less than one unit of the
// 0..65535 scale, and one unit is far less than half a pixel on any real screen.
int32_t PixelOf(int32_t absolute, int32_t size) {
  if (size <= 1) return 0;
  const double pixel = std::round(static_cast<double>(absolute) * (size - 1) / 65535.0);
  return static_cast<int32_t>(std::clamp(pixel, 0.0, static_cast<double>(size - 1)));
}

// The trigger kinds, and the file's key for each.
constexpr FrameTrigger::Kind kTriggerKinds[] = {FrameTrigger::Kind::Inputs, FrameTrigger::Kind::Releases,
                                                FrameTrigger::Kind::Time};
const char* TriggerKey(FrameTrigger::Kind kind) {
  constexpr const char* kKeys[] = {"afterInputs", "afterReleases", "fromTime"};
  return kKeys[static_cast<std::size_t>(kind)];
}

std::string SizeText(const Image& image) {
  return std::to_string(image.Width()) + " x " + std::to_string(image.Height());
}

// ---- Window-list file -----------------------------------------------------------------------

using Json = nlohmann::json;

// What is wrong with the file, thrown inside Load only and turned into its error text there.
struct FileProblem {
  std::string what;
};

[[noreturn]] void Problem(std::string what) { throw FileProblem{std::move(what)}; }

void RejectUnknownKeys(const Json& object, const std::set<std::string>& known, const std::string& where) {
  for (const auto& item : object.items()) {
    if (!known.count(item.key())) Problem(where + "unknown field \"" + item.key() + "\"");
  }
}

int64_t Integer(const Json& value, const std::string& what, int64_t low, int64_t high) {
  // JSON numbers like 3.0 are not integers here: a coordinate written as a fraction is a mistake.
  if (!value.is_number_integer()) Problem(what + " must be an integer");
  if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(high)) {
    Problem(what + " is out of range");
  }
  const int64_t v = value.is_number_unsigned() ? static_cast<int64_t>(value.get<uint64_t>()) : value.get<int64_t>();
  if (v < low || v > high) Problem(what + " is out of range");
  return v;
}

int32_t Coordinate(const Json& value, const std::string& what) {
  return static_cast<int32_t>(
      Integer(value, what, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

WindowId Id(const Json& value, const std::string& what) {
  if (!value.is_number_unsigned()) Problem(what + " must be a positive integer");
  const auto id = value.get<uint64_t>();
  if (id == 0) Problem(what + " must not be 0");
  return id;
}

bool Flag(const Json& value, const std::string& what) {
  if (!value.is_boolean()) Problem(what + " must be true or false");
  return value.get<bool>();
}

std::string Text(const Json& value, const std::string& what) {
  if (!value.is_string()) Problem(what + " must be a string");
  return value.get<std::string>();
}

const Json& Array(const Json& value, const std::string& what, std::size_t size) {
  if (!value.is_array() || value.size() != size) {
    Problem(what + " must be an array of " + std::to_string(size) + " integers");
  }
  return value;
}

struct FileWindow {
  RecordedWindow window;
  int64_t z = 0;
};

FileWindow ReadWindow(const Json& item, std::size_t index) {
  std::string where = "window " + std::to_string(index + 1) + ": ";
  if (!item.is_object()) Problem(where + "must be an object");
  RejectUnknownKeys(item, {"id", "class", "title", "rect", "visible", "minimised", "parent", "children", "z"}, where);
  FileWindow f;
  RecordedWindow& w = f.window;
  if (!item.contains("id")) Problem(where + "\"id\" is missing");
  w.id = Id(item["id"], where + "\"id\"");
  where = "window " + std::to_string(w.id) + ": ";
  if (!item.contains("rect")) Problem(where + "\"rect\" is missing");
  const Json& rect = Array(item["rect"], where + "\"rect\"", 4);
  const std::string what = where + "\"rect\"";
  // The file's right and bottom lie one past the end, so they cannot be the least int32.
  constexpr int64_t kPastLeast = int64_t{std::numeric_limits<int32_t>::min()} + 1;
  const int32_t left = Coordinate(rect[0], what);
  const int32_t top = Coordinate(rect[1], what);
  const auto right = static_cast<int32_t>(Integer(rect[2], what, kPastLeast, std::numeric_limits<int32_t>::max()));
  const auto bottom = static_cast<int32_t>(Integer(rect[3], what, kPastLeast, std::numeric_limits<int32_t>::max()));
  if (right < left || bottom < top) Problem(what + " has its right or bottom before its left or top");
  w.rect = {left, top, right - 1, bottom - 1};
  if (item.contains("class")) w.className = Text(item["class"], where + "\"class\"");
  if (item.contains("title")) w.title = Text(item["title"], where + "\"title\"");
  if (item.contains("visible")) w.visible = Flag(item["visible"], where + "\"visible\"");
  if (item.contains("minimised")) w.minimised = Flag(item["minimised"], where + "\"minimised\"");
  if (item.contains("parent")) {
    const Json& parent = item["parent"];
    // 0 is the explicit "no parent", so it is allowed here though not as an id.
    w.parent = parent.is_number_integer() && parent.get<int64_t>() == 0 ? 0 : Id(parent, where + "\"parent\"");
  }
  if (item.contains("children")) {
    const Json& children = item["children"];
    if (!children.is_array()) Problem(where + "\"children\" must be an array of window ids");
    for (const Json& child : children) w.children.push_back(Id(child, where + "\"children\""));
  }
  f.z = item.contains("z") ? Integer(item["z"], where + "\"z\"", std::numeric_limits<int32_t>::min(),
                                     std::numeric_limits<int32_t>::max())
                           : static_cast<int64_t>(index);
  return f;
}

uint32_t Threshold(const Json& value, const std::string& what) {
  if (value.is_number_integer() && !value.is_number_unsigned() && value.get<int64_t>() < 0) {
    Problem(what + " must not be negative");
  }
  return static_cast<uint32_t>(Integer(value, what, 0, std::numeric_limits<uint32_t>::max()));
}

void ReadFrame(RecordedDesktop& desktop, const Json& item, std::size_t index, const std::filesystem::path& folder) {
  std::string where = "frame " + std::to_string(index + 1) + ": ";
  if (!item.is_object()) Problem(where + "must be an object");
  RejectUnknownKeys(item, {"screen", "afterInputs", "afterReleases", "fromTime"}, where);
  if (!item.contains("screen")) Problem(where + "\"screen\" is missing");
  const std::string name = Text(item["screen"], where + "\"screen\"");
  where = "frame " + std::to_string(index + 1) + " (" + name + "): ";

  std::vector<FrameTrigger::Kind> given;
  for (FrameTrigger::Kind kind : kTriggerKinds) {
    if (item.contains(TriggerKey(kind))) given.push_back(kind);
  }
  if (given.empty()) Problem(where + "needs a trigger: \"afterInputs\", \"afterReleases\" or \"fromTime\"");
  if (given.size() > 1) {
    Problem(where + "has both \"" + TriggerKey(given[0]) + "\" and \"" + TriggerKey(given[1]) +
            "\"; a frame has one trigger");
  }
  const char* key = TriggerKey(given[0]);
  const FrameTrigger trigger{given[0], Threshold(item[key], where + "\"" + key + "\"")};

  Image picture;
  std::string why;
  if (!ReadPng(folder / name, picture, &why)) Problem(where + "the picture: " + why);
  if (!desktop.AddFrame(std::move(picture), trigger, &why)) Problem(where + why);
}

// Every id unique, every parent and child an existing window, and the two sides agreeing, so a
// fixture cannot describe a tree that WindowFromPoint and Parent would read differently.
void CheckTree(const std::vector<RecordedWindow>& windows, WindowId desktop) {
  std::set<WindowId> ids;
  for (const RecordedWindow& w : windows) {
    if (w.id == desktop) Problem("window " + std::to_string(w.id) + ": the id is the desktop window's");
    if (!ids.insert(w.id).second) Problem("window " + std::to_string(w.id) + ": the id is used twice");
  }
  auto find = [&](WindowId id) -> const RecordedWindow* {
    for (const RecordedWindow& w : windows) {
      if (w.id == id) return &w;
    }
    return nullptr;
  };
  for (const RecordedWindow& w : windows) {
    const std::string where = "window " + std::to_string(w.id) + ": ";
    if (w.parent != 0) {
      const RecordedWindow* parent = find(w.parent);
      if (!parent) Problem(where + "the parent " + std::to_string(w.parent) + " is not a window in the file");
      if (std::count(parent->children.begin(), parent->children.end(), w.id) != 1) {
        Problem(where + "the parent " + std::to_string(w.parent) + " does not list it once among its children");
      }
    }
    for (WindowId child : w.children) {
      const RecordedWindow* c = find(child);
      if (!c) Problem(where + "the child " + std::to_string(child) + " is not a window in the file");
      if (c->parent != w.id) Problem(where + "the child " + std::to_string(child) + " names another parent");
    }
  }
}

}  // namespace

RecordedDesktop::RecordedDesktop() : screen_(1280, 1024) {}

std::unique_ptr<RecordedDesktop> RecordedDesktop::Load(const std::filesystem::path& json, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<RecordedDesktop> {
    if (error) *error = json.string() + ": " + why;
    return nullptr;
  };
  try {
    std::ifstream in(json, std::ios::binary);
    if (!in) return fail("cannot open the file");
    Json root;
    try {
      root = Json::parse(in);
    } catch (const Json::parse_error& e) {
      return fail(std::string("not valid JSON: ") + e.what());
    }
    if (!root.is_object()) return fail("the top level must be an object");
    RejectUnknownKeys(root, {"screen", "frames", "desktop", "foreground", "cursor", "buttonsSwapped", "windows"},
                      "");

    auto desktop = std::make_unique<RecordedDesktop>();
    if (root.contains("desktop")) desktop->desktopId_ = Id(root["desktop"], "\"desktop\"");
    if (root.contains("cursor")) {
      const Json& cursor = Array(root["cursor"], "\"cursor\"", 2);
      desktop->cursor_ = {Coordinate(cursor[0], "\"cursor\""), Coordinate(cursor[1], "\"cursor\"")};
    }
    if (root.contains("buttonsSwapped")) desktop->buttonsSwapped_ = Flag(root["buttonsSwapped"], "\"buttonsSwapped\"");

    std::vector<FileWindow> read;
    if (root.contains("windows")) {
      const Json& windows = root["windows"];
      if (!windows.is_array()) Problem("\"windows\" must be an array");
      for (std::size_t i = 0; i < windows.size(); ++i) read.push_back(ReadWindow(windows[i], i));
    }
    std::stable_sort(read.begin(), read.end(), [](const FileWindow& a, const FileWindow& b) { return a.z < b.z; });
    for (FileWindow& f : read) desktop->windows_.push_back(std::move(f.window));
    CheckTree(desktop->windows_, desktop->desktopId_);

    if (root.contains("foreground")) {
      const Json& foreground = root["foreground"];
      const bool none = foreground.is_number_integer() && foreground.get<int64_t>() == 0;
      desktop->foreground_ = none ? 0 : Id(foreground, "\"foreground\"");
      if (!none && !desktop->IsWindow(desktop->foreground_)) Problem("\"foreground\" is not a window in the file");
    }

    if (root.contains("screen")) {
      const std::filesystem::path picture = json.parent_path() / Text(root["screen"], "\"screen\"");
      std::string why;
      // The PNG's own error names the picture, which is the file that is wrong.
      if (!ReadPng(picture, desktop->screen_, &why)) return fail("the screen picture: " + why);
    }
    // After the screen, which sets the size every frame must have.
    if (root.contains("frames")) {
      const Json& frames = root["frames"];
      if (!frames.is_array()) Problem("\"frames\" must be an array");
      for (std::size_t i = 0; i < frames.size(); ++i) ReadFrame(*desktop, frames[i], i, json.parent_path());
    }
    return desktop;
  } catch (const FileProblem& p) {
    return fail(p.what);
  } catch (const std::exception& e) {
    // Type errors nlohmann may still raise, running out of memory, a path that cannot be
    // converted: none of them may escape into the test.
    return fail(e.what());
  }
}

void RecordedDesktop::SetScreen(Image screen) {
  screen_ = std::move(screen);
  frames_.clear();
}

bool RecordedDesktop::AddFrame(Image picture, FrameTrigger trigger, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (picture.Width() != screen_.Width() || picture.Height() != screen_.Height()) {
    return fail("the picture is " + SizeText(picture) + ", the screen " + SizeText(screen_));
  }
  // Only the nearest earlier frame of the same kind needs comparing: the ones before it are
  // already in order.
  for (std::size_t i = frames_.size(); i-- > 0;) {
    const FrameTrigger& earlier = frames_[i].trigger;
    if (earlier.kind != trigger.kind) continue;
    if (trigger.threshold < earlier.threshold) {
      return fail(std::string("\"") + TriggerKey(trigger.kind) + "\" " + std::to_string(trigger.threshold) +
                  " is below frame " + std::to_string(i + 1) + "'s " + std::to_string(earlier.threshold) +
                  ": frames of one kind come in the order they are reached");
    }
    break;
  }
  frames_.push_back({std::move(picture), trigger});
  return true;
}

const Image& RecordedDesktop::Screen() const {
  auto holds = [&](const FrameTrigger& t) {
    switch (t.kind) {
      case FrameTrigger::Kind::Inputs: return inputs_ >= t.threshold;
      case FrameTrigger::Kind::Releases: return releases_ >= t.threshold;
      case FrameTrigger::Kind::Time: return now_ >= t.threshold;
    }
    return false;
  };
  for (auto frame = frames_.rbegin(); frame != frames_.rend(); ++frame) {
    if (holds(frame->trigger)) return frame->picture;
  }
  return screen_;
}

void RecordedDesktop::AddWindow(RecordedWindow window) { windows_.push_back(std::move(window)); }

RecordedWindow* RecordedDesktop::FindWindow(WindowId id) { return const_cast<RecordedWindow*>(Find(id)); }

const RecordedWindow* RecordedDesktop::Find(WindowId id) const {
  if (id == 0) return nullptr;
  for (const RecordedWindow& w : windows_) {
    if (w.id == id) return &w;
  }
  return nullptr;
}

void RecordedDesktop::RemoveWindow(WindowId id) {
  const RecordedWindow* w = Find(id);
  if (!w) return;
  std::set<WindowId> doomed{id};
  std::vector<WindowId> pending = w->children;
  while (!pending.empty()) {
    const WindowId child = pending.back();
    pending.pop_back();
    // The insert check also stops a (malformed) cycle of children from looping for ever.
    if (!doomed.insert(child).second) continue;
    if (const RecordedWindow* c = Find(child)) pending.insert(pending.end(), c->children.begin(), c->children.end());
  }
  if (RecordedWindow* parent = FindWindow(w->parent)) std::erase(parent->children, id);
  std::erase_if(windows_, [&](const RecordedWindow& x) { return doomed.count(x.id) != 0; });
  if (doomed.count(foreground_)) foreground_ = 0;
}

void RecordedDesktop::SetButtonDown(MouseButton button, bool down) {
  (button == MouseButton::Left ? leftDown_ : rightDown_) = down;
}

std::vector<WindowId> RecordedDesktop::Windows() {
  std::vector<WindowId> out;
  for (const RecordedWindow& w : windows_) {
    if (w.parent == 0) out.push_back(w.id);
  }
  return out;
}

bool RecordedDesktop::IsWindow(WindowId window) { return window != 0 && (window == desktopId_ || Find(window)); }

bool RecordedDesktop::IsVisible(WindowId window) {
  if (window != 0 && window == desktopId_) return true;
  const RecordedWindow* w = Find(window);
  return w && w->visible;
}

bool RecordedDesktop::IsMinimised(WindowId window) {
  const RecordedWindow* w = Find(window);
  return w && w->minimised;
}

std::string RecordedDesktop::ClassName(WindowId window) {
  const RecordedWindow* w = Find(window);
  return w ? w->className : std::string();
}

std::string RecordedDesktop::Title(WindowId window) {
  const RecordedWindow* w = Find(window);
  return w ? w->title : std::string();
}

bool RecordedDesktop::IsDesktopPart(WindowId window) {
  const RecordedWindow* w = Find(window);
  return w && w->desktopPart;
}

bool RecordedDesktop::IsOwnWindow(WindowId window) {
  const RecordedWindow* w = Find(window);
  return w && w->own;
}

Rect RecordedDesktop::WindowRect(WindowId window) {
  if (window != 0 && window == desktopId_) return RectFromExtent(0, 0, screen_.Width(), screen_.Height());
  const RecordedWindow* w = Find(window);
  return w ? w->rect : Rect{};
}

WindowId RecordedDesktop::Parent(WindowId window) {
  const RecordedWindow* w = Find(window);
  return w ? w->parent : 0;
}

std::vector<WindowId> RecordedDesktop::Children(WindowId window) {
  if (window != 0 && window == desktopId_) return Windows();
  const RecordedWindow* w = Find(window);
  return w ? w->children : std::vector<WindowId>{};
}

WindowId RecordedDesktop::DeepestChildAt(const RecordedWindow& window, Point screen) const {
  // Children are listed topmost first, so the first one that holds the point is the one seen.
  // The depth bound guards against a hand-made cycle of children.
  const RecordedWindow* at = &window;
  for (std::size_t depth = 0; depth <= windows_.size(); ++depth) {
    const RecordedWindow* next = nullptr;
    for (WindowId id : at->children) {
      const RecordedWindow* c = Find(id);
      if (c && c->visible && c->rect.Contains(screen)) {
        next = c;
        break;
      }
    }
    if (!next) break;
    at = next;
  }
  return at->id;
}

WindowId RecordedDesktop::WindowFromPoint(Point screen) {
  for (const RecordedWindow& w : windows_) {
    if (w.parent == 0 && w.visible && !w.minimised && w.rect.Contains(screen)) return DeepestChildAt(w, screen);
  }
  return desktopId_;
}

bool RecordedDesktop::SetForeground(WindowId window) {
  Log(RecordedEvent::Foreground).window = window;
  if (!IsWindow(window)) return false;
  foreground_ = window;
  return true;
}

bool RecordedDesktop::SetWindowRect(WindowId window, const Rect& rect) {
  RecordedEvent& event = Log(RecordedEvent::WindowRect);
  event.window = window;
  event.rect = rect;
  RecordedWindow* w = FindWindow(window);
  if (!w) return false;
  w->rect = rect;
  return true;
}

Image RecordedDesktop::Capture(const Rect& area) { return Screen().Copy(area); }

void RecordedDesktop::SendMouse(const MouseInput& input) {
  Log(RecordedEvent::Mouse).mouse = input;
  ++inputs_;
  if (input.kind == MouseInput::LeftUp || input.kind == MouseInput::RightUp || input.kind == MouseInput::MiddleUp) {
    ++releases_;
  }
  if (input.kind == MouseInput::Move) {
    cursor_ = {PixelOf(input.dx, screen_.Width()), PixelOf(input.dy, screen_.Height())};
  }
}

void RecordedDesktop::SendKey(const KeyInput& input) {
  Log(RecordedEvent::Key).key = input;
  ++inputs_;
}

bool RecordedDesktop::ButtonDown(MouseButton button) { return button == MouseButton::Left ? leftDown_ : rightDown_; }

void RecordedDesktop::Sleep(uint32_t milliseconds) {
  now_ += milliseconds;  // unsigned: wraps at 2^32 like the real tick count
  if (sleepHook_) sleepHook_(now_);
}

namespace {

void AppendWindow(Desktop& desktop, WindowId id, WindowId parent, Json& list, std::set<WindowId>& seen) {
  // A window met twice (a backend that reports a cycle or a reparenting mid-walk) is written once.
  if (!seen.insert(id).second) return;
  const Rect r = desktop.WindowRect(id);
  Json window = {{"id", id},
                 {"class", desktop.ClassName(id)},
                 {"title", desktop.Title(id)},
                 {"rect", {r.left, r.top, int64_t{r.right} + 1, int64_t{r.bottom} + 1}},
                 {"visible", desktop.IsVisible(id)},
                 {"minimised", desktop.IsMinimised(id)},
                 {"parent", parent},
                 {"children", Json::array()},
                 {"z", list.size()}};
  const std::size_t at = list.size();
  list.push_back(std::move(window));
  for (WindowId child : desktop.Children(id)) {
    if (child == 0 || seen.count(child)) continue;
    list[at]["children"].push_back(child);
    AppendWindow(desktop, child, id, list, seen);
  }
}

}  // namespace

bool WriteRecording(Desktop& desktop, const std::filesystem::path& json, std::string* error) {
  std::filesystem::path picture = json;
  picture.replace_extension(".png");
  const Size screen = desktop.ScreenSize();
  if (!WritePng(picture, desktop.Capture(RectFromExtent(0, 0, screen.width, screen.height)), error)) return false;

  Json windows = Json::array();
  std::set<WindowId> seen = {desktop.DesktopWindow()};
  for (WindowId id : desktop.Windows()) AppendWindow(desktop, id, 0, windows, seen);
  WindowId foreground = desktop.Foreground();
  if (!seen.count(foreground) || foreground == desktop.DesktopWindow()) foreground = 0;
  const Point cursor = desktop.CursorPos();
  const Json root = {{"screen", picture.filename().string()},
                     {"desktop", desktop.DesktopWindow()},
                     {"foreground", foreground},
                     {"cursor", {cursor.x, cursor.y}},
                     {"buttonsSwapped", desktop.ButtonsSwapped()},
                     {"windows", std::move(windows)}};

  // Invalid UTF-8 in a title must not abort the dump: replace it.
  const std::string text = root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
  std::filesystem::path temporary = json;
  temporary += ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    if (!out) {
      if (error) *error = json.string() + ": could not be written";
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, json, ec);
  if (ec) {
    if (error) *error = json.string() + ": " + ec.message();
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace tw
