#include "platform/recorded/recorded_desktop.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <fstream>
#include <limits>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "model/text_file.h"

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

// A recording takes a few hundred bytes a window, and a real desktop has hundreds of windows;
// this is far more, and keeps an endless file (a device) from being read until memory runs out.
constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

using Json = nlohmann::json;

// What is wrong with the file, thrown inside Load only and turned into its error text there.
struct FileProblem {
  std::string what;
};

[[noreturn]] void Problem(std::string what) { throw FileProblem{std::move(what)}; }

void RejectUnknownKeys(const Json& object, std::initializer_list<std::string_view> known, const std::string& where) {
  for (const auto& item : object.items()) {
    if (std::find(known.begin(), known.end(), item.key()) == known.end()) {
      Problem(where + "unknown field \"" + item.key() + "\"");
    }
  }
}

// Which value a message is about: a place ("window 5: ", or nothing at the top level) and a
// field ("\"rect\""). Joined only for a message, as a recording of many windows is read without
// one, and building the text for every value read would cost more than reading it.
struct What {
  What(const char* field) : field(field) {}  // a field of the top level, which has no place
  What(std::string_view where, std::string_view field) : where(where), field(field) {}
  std::string Text() const { return std::string(where).append(field); }
  std::string_view where;
  std::string_view field;
};

int64_t Integer(const Json& value, const What& what, int64_t low, int64_t high) {
  // JSON numbers like 3.0 are not integers here: a coordinate written as a fraction is a mistake.
  if (!value.is_number_integer()) Problem(what.Text() + " must be an integer");
  if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(high)) {
    Problem(what.Text() + " is out of range");
  }
  const int64_t v = value.is_number_unsigned() ? static_cast<int64_t>(value.get<uint64_t>()) : value.get<int64_t>();
  if (v < low || v > high) Problem(what.Text() + " is out of range");
  return v;
}

int32_t Coordinate(const Json& value, const What& what) {
  return static_cast<int32_t>(
      Integer(value, what, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

WindowId Id(const Json& value, const What& what) {
  if (!value.is_number_unsigned()) Problem(what.Text() + " must be a positive integer");
  const auto id = value.get<uint64_t>();
  if (id == 0) Problem(what.Text() + " must not be 0");
  return id;
}

bool Flag(const Json& value, const What& what) {
  if (!value.is_boolean()) Problem(what.Text() + " must be true or false");
  return value.get<bool>();
}

std::string Text(const Json& value, const What& what) {
  if (!value.is_string()) Problem(what.Text() + " must be a string");
  return value.get<std::string>();
}

const Json& Array(const Json& value, const What& what, std::size_t size) {
  if (!value.is_array() || value.size() != size) {
    Problem(what.Text() + " must be an array of " + std::to_string(size) + " integers");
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
  w.id = Id(item["id"], {where, "\"id\""});
  where = "window " + std::to_string(w.id) + ": ";
  if (!item.contains("rect")) Problem(where + "\"rect\" is missing");
  const Json& rect = Array(item["rect"], {where, "\"rect\""}, 4);
  const What what{where, "\"rect\""};
  // The file's right and bottom lie one past the end, so they cannot be the least int32.
  constexpr int64_t kPastLeast = int64_t{std::numeric_limits<int32_t>::min()} + 1;
  const int32_t left = Coordinate(rect[0], what);
  const int32_t top = Coordinate(rect[1], what);
  const auto right = static_cast<int32_t>(Integer(rect[2], what, kPastLeast, std::numeric_limits<int32_t>::max()));
  const auto bottom = static_cast<int32_t>(Integer(rect[3], what, kPastLeast, std::numeric_limits<int32_t>::max()));
  if (right < left || bottom < top) Problem(what.Text() + " has its right or bottom before its left or top");
  w.rect = {left, top, right - 1, bottom - 1};
  if (item.contains("class")) w.className = Text(item["class"], {where, "\"class\""});
  if (item.contains("title")) w.title = Text(item["title"], {where, "\"title\""});
  if (item.contains("visible")) w.visible = Flag(item["visible"], {where, "\"visible\""});
  if (item.contains("minimised")) w.minimised = Flag(item["minimised"], {where, "\"minimised\""});
  if (item.contains("parent")) {
    const Json& parent = item["parent"];
    // 0 is the explicit "no parent", so it is allowed here though not as an id.
    w.parent = parent.is_number_integer() && parent.get<int64_t>() == 0 ? 0 : Id(parent, {where, "\"parent\""});
  }
  if (item.contains("children")) {
    const Json& children = item["children"];
    if (!children.is_array()) Problem(where + "\"children\" must be an array of window ids");
    for (const Json& child : children) w.children.push_back(Id(child, {where, "\"children\""}));
  }
  f.z = item.contains("z") ? Integer(item["z"], {where, "\"z\""}, std::numeric_limits<int32_t>::min(),
                                     std::numeric_limits<int32_t>::max())
                           : static_cast<int64_t>(index);
  return f;
}

uint32_t Threshold(const Json& value, const What& what) {
  if (value.is_number_integer() && !value.is_number_unsigned() && value.get<int64_t>() < 0) {
    Problem(what.Text() + " must not be negative");
  }
  return static_cast<uint32_t>(Integer(value, what, 0, std::numeric_limits<uint32_t>::max()));
}

// The file a recording's picture `name` stands for. Names are relative to the recording's folder
// and may not lead out of it, neither by an absolute path, nor by "..", nor through a symbolic
// link: a recording passed on by someone else must not make the program read whatever file the
// user can read. `subject` says which picture, for the message. The path returned has its links
// resolved, so the file read is the one checked.
std::filesystem::path PictureIn(const std::filesystem::path& folder, const std::string& name,
                                const std::string& subject) {
  namespace fs = std::filesystem;
  auto outside = [&] { Problem(subject + " lies outside the recording's folder; name a file in it or below it"); };
  if (name.empty()) Problem(subject + " is empty");
  // A NUL would end the name early for the system while the checks below saw all of it.
  if (name.find('\0') != std::string::npos) outside();
  const fs::path relative(name);
  if (relative.has_root_name() || relative.has_root_directory()) outside();
  const fs::path normal = relative.lexically_normal();
  if (!normal.empty() && *normal.begin() == "..") outside();

  std::error_code ec;
  fs::path base = fs::weakly_canonical(folder.empty() ? fs::path(".") : folder, ec);
  if (ec) Problem("the recording's folder: " + ec.message());
  if (!base.has_filename()) base = base.parent_path();  // "/data/" names the folder "/data"
  const fs::path target = fs::weakly_canonical(base / normal, ec);
  if (ec) Problem(subject + ": " + ec.message());
  // Component by component: "/data/rec" does not hold "/data/recent".
  if (std::mismatch(base.begin(), base.end(), target.begin(), target.end()).first != base.end()) outside();
  return target;
}

// A frame as the file gives it, its picture not yet decoded.
struct FileFrame {
  std::string where;  // "frame 2 (drop.png): ", for messages
  std::filesystem::path picture;
  FrameTrigger trigger;
};

FileFrame ReadFrame(const Json& item, std::size_t index, const std::filesystem::path& folder) {
  std::string where = "frame " + std::to_string(index + 1) + ": ";
  if (!item.is_object()) Problem(where + "must be an object");
  RejectUnknownKeys(item, {"screen", "afterInputs", "afterReleases", "fromTime"}, where);
  if (!item.contains("screen")) Problem(where + "\"screen\" is missing");
  const std::string name = Text(item["screen"], {where, "\"screen\""});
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
  const std::string field = std::string("\"") + key + "\"";
  const FrameTrigger trigger{given[0], Threshold(item[key], {where, field})};
  return {where, PictureIn(folder, name, where + "the picture"), trigger};
}

// The most pixels the pictures of one recording may hold decoded, each picture counted once
// however many frames show it: two of the largest screens ReadPng takes (384 MB), some hundred
// frames of a common screen. A few kilobytes of JSON can name thousands of frames, and a small
// file can declare a huge picture: the sum is taken from the pictures' headers before any of them
// is decoded.
constexpr int64_t kMaxRecordingPixels = 2 * kMaxPicturePixels;

// The pictures of a recording, each decoded once and shared by every frame that shows it.
class PictureSet {
 public:
  // Adds up the sizes the pictures' headers declare, each file once; a recording over the bound
  // is refused before anything is decoded. A header that cannot be read counts as nothing here:
  // the picture's own read says what is wrong with it.
  void Bound(const std::vector<std::filesystem::path>& pictures) {
    int64_t pixels = 0;
    std::set<std::filesystem::path> counted;
    for (const std::filesystem::path& path : pictures) {
      Size size;
      if (!counted.insert(path).second || !ReadPngSize(path, size)) continue;
      pixels += int64_t{size.width} * size.height;
      if (pixels > kMaxRecordingPixels) {
        Problem("the pictures of the recording hold more than " + std::to_string(kMaxRecordingPixels) +
                " pixels in all (each counted once), more than a recording of a screen can need");
      }
    }
  }
  std::shared_ptr<const Image> Read(const std::filesystem::path& path, const std::string& where) {
    auto& picture = decoded_[path];
    if (!picture) {
      auto image = std::make_shared<Image>();
      std::string why;
      if (!ReadPng(path, *image, &why)) Problem(where + "the picture: " + why);
      picture = std::move(image);
    }
    return picture;
  }

 private:
  std::map<std::filesystem::path, std::shared_ptr<const Image>> decoded_;
};

// Every id unique, every parent and child an existing window, the two sides agreeing, and every
// window under a top-level one, so a fixture cannot describe a tree that WindowFromPoint and
// Parent would read differently, nor one whose parents lead round for ever. Linear in the number
// of windows and children however the tree is shaped: a recording may hold a great many.
void CheckTree(const std::vector<RecordedWindow>& windows, WindowId desktop) {
  std::unordered_map<WindowId, std::size_t> index;
  index.reserve(windows.size());
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const RecordedWindow& w = windows[i];
    if (w.id == desktop) Problem("window " + std::to_string(w.id) + ": the id is the desktop window's");
    if (!index.emplace(w.id, i).second) Problem("window " + std::to_string(w.id) + ": the id is used twice");
  }
  auto find = [&](WindowId id) -> const RecordedWindow* {
    const auto it = index.find(id);
    return it == index.end() ? nullptr : &windows[it->second];
  };
  // How often each window's own parent lists it.
  std::vector<std::size_t> listed(windows.size(), 0);
  for (const RecordedWindow& w : windows) {
    for (WindowId child : w.children) {
      const auto it = index.find(child);
      if (it != index.end() && windows[it->second].parent == w.id) ++listed[it->second];
    }
  }
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const RecordedWindow& w = windows[i];
    const std::string where = "window " + std::to_string(w.id) + ": ";
    if (w.parent != 0) {
      if (!find(w.parent)) Problem(where + "the parent " + std::to_string(w.parent) + " is not a window in the file");
      if (listed[i] != 1) {
        Problem(where + "the parent " + std::to_string(w.parent) + " does not list it once among its children");
      }
    }
    for (WindowId child : w.children) {
      const RecordedWindow* c = find(child);
      if (!c) Problem(where + "the child " + std::to_string(child) + " is not a window in the file");
      if (c->parent != w.id) Problem(where + "the child " + std::to_string(child) + " names another parent");
    }
  }
  // Up from each window until a top-level one or a window already known to reach one; meeting a
  // window of the current climb again is a circle. Each window is climbed through once.
  enum class Climb : uint8_t { NotYet, Now, Reaches };
  std::vector<Climb> state(windows.size(), Climb::NotYet);
  std::vector<std::size_t> path;
  for (std::size_t i = 0; i < windows.size(); ++i) {
    path.clear();
    for (std::size_t at = i; state[at] != Climb::Reaches;) {
      if (state[at] == Climb::Now) {
        Problem("window " + std::to_string(windows[at].id) +
                ": its parents lead back to it, so it lies under no top-level window");
      }
      state[at] = Climb::Now;
      path.push_back(at);
      if (windows[at].parent == 0) break;
      at = index.at(windows[at].parent);
    }
    for (std::size_t at : path) state[at] = Climb::Reaches;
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
    // Read whole, and only up to the bound, before parsing.
    std::string text;
    std::vector<char> buffer(1 << 16);
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
      text.append(buffer.data(), static_cast<std::size_t>(in.gcount()));
      if (text.size() > kMaxFileBytes) {
        return fail("larger than " + std::to_string(kMaxFileBytes >> 20) + " MB, more than any recording holds");
      }
    }
    if (in.bad()) return fail("cannot read the file");
    Json root;
    try {
      root = Json::parse(text);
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
    // The order is sorted, not the windows themselves, which are costly to move.
    std::vector<std::size_t> order(read.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return read[a].z < read[b].z; });
    desktop->windows_.reserve(read.size());
    for (std::size_t i : order) desktop->windows_.push_back(std::move(read[i].window));
    CheckTree(desktop->windows_, desktop->desktopId_);
    desktop->Reindex();

    if (root.contains("foreground")) {
      const Json& foreground = root["foreground"];
      const bool none = foreground.is_number_integer() && foreground.get<int64_t>() == 0;
      desktop->foreground_ = none ? 0 : Id(foreground, "\"foreground\"");
      if (!none && !desktop->IsWindow(desktop->foreground_)) Problem("\"foreground\" is not a window in the file");
    }

    std::optional<std::filesystem::path> screen;
    if (root.contains("screen")) {
      const std::string name = Text(root["screen"], "\"screen\"");
      screen = PictureIn(json.parent_path(), name, "\"screen\" \"" + name + "\"");
    }
    std::vector<FileFrame> frames;
    if (root.contains("frames")) {
      const Json& list = root["frames"];
      if (!list.is_array()) Problem("\"frames\" must be an array");
      for (std::size_t i = 0; i < list.size(); ++i) frames.push_back(ReadFrame(list[i], i, json.parent_path()));
    }
    PictureSet pictures;
    std::vector<std::filesystem::path> all;
    if (screen) all.push_back(*screen);
    for (const FileFrame& frame : frames) all.push_back(frame.picture);
    pictures.Bound(all);
    if (screen) {
      std::string why;
      // The PNG's own error names the picture, which is the file that is wrong.
      if (!ReadPng(*screen, desktop->screen_, &why)) return fail("the screen picture: " + why);
    }
    // After the screen, which sets the size every frame must have.
    for (const FileFrame& frame : frames) {
      std::string why;
      if (!desktop->AddFrame(pictures.Read(frame.picture, frame.where), frame.trigger, &why)) Problem(frame.where + why);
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
  return AddFrame(std::make_shared<const Image>(std::move(picture)), trigger, error);
}

bool RecordedDesktop::AddFrame(std::shared_ptr<const Image> picture, FrameTrigger trigger, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (picture->Width() != screen_.Width() || picture->Height() != screen_.Height()) {
    return fail("the picture is " + SizeText(*picture) + ", the screen " + SizeText(screen_));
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
    if (holds(frame->trigger)) return *frame->picture;
  }
  return screen_;
}

void RecordedDesktop::AddWindow(RecordedWindow window) {
  // A repeated id keeps finding the first window of that id, as a search in stacking order would.
  index_.emplace(window.id, windows_.size());
  windows_.push_back(std::move(window));
}

RecordedWindow* RecordedDesktop::FindWindow(WindowId id) { return const_cast<RecordedWindow*>(Find(id)); }

const RecordedWindow* RecordedDesktop::Find(WindowId id) const {
  if (id == 0) return nullptr;
  const auto it = index_.find(id);
  return it == index_.end() ? nullptr : &windows_[it->second];
}

void RecordedDesktop::Reindex() {
  index_.clear();
  index_.reserve(windows_.size());
  for (std::size_t i = 0; i < windows_.size(); ++i) index_.emplace(windows_[i].id, i);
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
  Reindex();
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
  if (!IsWindow(window) || foregroundLocked_) return false;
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

bool RecordedDesktop::SendMouse(const MouseInput& input) {
  Log(RecordedEvent::Mouse).mouse = input;
  if (inputRefused_) return false;
  ++inputs_;
  if (input.kind == MouseInput::LeftUp || input.kind == MouseInput::RightUp || input.kind == MouseInput::MiddleUp) {
    ++releases_;
  }
  if (input.kind == MouseInput::Move) {
    cursor_ = {PixelOf(input.dx, screen_.Width()), PixelOf(input.dy, screen_.Height())};
  }
  return true;
}

bool RecordedDesktop::SendKey(const KeyInput& input) {
  Log(RecordedEvent::Key).key = input;
  if (inputRefused_) return false;
  ++inputs_;
  return true;
}

bool RecordedDesktop::ButtonDown(MouseButton button) { return button == MouseButton::Left ? leftDown_ : rightDown_; }

void RecordedDesktop::Sleep(uint32_t milliseconds) {
  now_ += milliseconds;  // unsigned: wraps at 2^32 like the real tick count
  if (sleepHook_) sleepHook_(now_);
}

namespace {

// Appends the window `top` and its descendants, each followed by its own, to `list`. A window
// met twice (a backend that reports a cycle or a reparenting mid-walk) is written once. The walk
// keeps its own stack rather than recursing, so a tree of any depth is written.
void AppendTree(Desktop& desktop, WindowId top, Json& list, std::set<WindowId>& seen) {
  struct Open {
    std::size_t at;  // the window's place in `list`
    WindowId id;
    std::vector<WindowId> children;
    std::size_t next = 0;  // the next child to write
  };
  std::vector<Open> open;
  auto append = [&](WindowId id, WindowId parent) {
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
    list.push_back(std::move(window));
    open.push_back({list.size() - 1, id, desktop.Children(id)});
  };
  append(top, 0);
  while (!open.empty()) {
    Open& current = open.back();
    if (current.next == current.children.size()) {
      open.pop_back();
      continue;
    }
    const WindowId child = current.children[current.next++];
    if (child == 0 || seen.count(child)) continue;
    list[current.at]["children"].push_back(child);
    append(child, current.id);  // may move `current`
  }
}

}  // namespace

bool WriteRecording(Desktop& desktop, const std::filesystem::path& json, std::string* error) {
  // The picture's name is made from the window list's: any other name than NAME.json could make
  // them one file, or make the picture replace a file the user did not name.
  if (json.extension() != ".json" || json.stem().empty()) {
    if (error) *error = json.string() + ": a recording's name must end in \".json\" (its picture goes beside it as .png)";
    return false;
  }
  std::filesystem::path picture = json;
  picture.replace_extension(".png");
  // Both files are checked before either is written: a window list that cannot be written (a
  // pipe, a device) must not leave a picture without it.
  for (const std::filesystem::path& file : {json, picture}) {
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(file, ec);
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
        !std::filesystem::is_symlink(status)) {
      if (error) *error = "cannot write " + file.string() + ": not a regular file";
      return false;
    }
  }
  const Size screen = desktop.ScreenSize();
  if (!WritePng(picture, desktop.Capture(RectFromExtent(0, 0, screen.width, screen.height)), error)) return false;

  Json windows = Json::array();
  std::set<WindowId> seen = {desktop.DesktopWindow()};
  for (WindowId id : desktop.Windows()) AppendTree(desktop, id, windows, seen);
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
  // Saved as the program saves its files: never through a link planted beside it, never onto a
  // device or a pipe, and the old file whole until the new one is.
  return ReplaceFileContents(json, text, error, WriteMode::Binary);
}

}  // namespace tw
