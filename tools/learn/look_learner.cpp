#include "look_learner.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <system_error>

#include "base/ascii.h"
#include "base/paths.h"
#include "board_grid.h"
#include "capture/game_screen.h"
#include "command_line.h"
#include "glyph_builder.h"
#include "platform/recorded/recorded_desktop.h"
#include "recognition/look.h"
#include "recognition/page_scale.h"
#include "screen_sample.h"

namespace tw {
namespace {

constexpr const char* kProgram = "tilewright-learn";
constexpr int kSearchTicks = 12;
constexpr uint32_t kTickMs = 500;

// Where each template is cut: the screen that shows it, its top-left corner's offset from that
// screen's anchor, and for the board screen's buttons the button a sample must name as shown in
// its usual look. A button's second template (its other shade) is cut from the same picture: the
// detectors' tolerance finds the other shade with it. The search templates of the other screens
// are centred on their anchor.
struct TemplateCut {
  int id;
  int kind;
  Point offset;
  const char* button;
};
constexpr TemplateCut kCuts[] = {
    {228, kBoardScreen, {-679, -591}, nullptr},  {157, kBoardScreen, {-155, -406}, nullptr},
    {171, kBoardScreen, {-187, -53}, "play"},    {172, kBoardScreen, {-187, -53}, "play"},
    {173, kBoardScreen, {-701, -60}, "recall"},  {174, kBoardScreen, {-701, -60}, "recall"},
    {225, kBoardScreen, {-823, -57}, "list"},    {226, kBoardScreen, {-823, -57}, "list"},
    {218, kBoardScreen, {-777, -283}, "close"},  {219, kBoardScreen, {-776, -284}, "close"},
    {227, kTableChoiceScreen, {-9, -9}, nullptr}, {169, kTableChoiceScreen, {294, 166}, nullptr},
    {170, kTableChoiceScreen, {294, 166}, nullptr}, {223, kAdvertScreen, {-9, -9}, nullptr},
    {224, kAdvertScreen, {-9, -9}, nullptr},     {167, kAdvertScreen, {9, -106}, nullptr},
    {168, kAdvertScreen, {9, -106}, nullptr},    {220, kLobbyScreen, {-9, -9}, nullptr},
    {221, kLobbyScreen, {346, 452}, nullptr},    {222, kLobbyScreen, {346, 452}, nullptr},
    {985, kStillThereScreen, {-9, -9}, nullptr}, {987, kStillThereScreen, {-301, 483}, nullptr},
    {986, kStillThereScreen, {-301, 483}, nullptr}, {215, kGameOverScreen, {-9, -9}, nullptr},
    {216, kGameOverScreen, {-276, 54}, nullptr}, {217, kGameOverScreen, {-273, 53}, nullptr},
    // The reward screen as it shows its first gem (the smallest) and its Collect button.
    {989, kRewardScreen, {-7, -7}, nullptr},     {991, kRewardScreen, {-344, 114}, nullptr},
    {992, kRewardScreen, {-342, 115}, nullptr},
};

struct Options {
  std::filesystem::path out;
  std::filesystem::path shipped;
  std::vector<std::filesystem::path> recordings;
};

std::optional<Options> ParseOptions(const std::vector<std::string>& args, const std::filesystem::path& shipped,
                                    std::ostream& out) {
  cxxopts::Options spec(kProgram,
                        "Learns the look of your game from recordings of its screens (tilewright-record's "
                        "NAME.json, with NAME.png beside it) and a screen sample text NAME.txt beside each that "
                        "says what it shows; writes the look folder only when every recording reads back right.");
  spec.add_options()
      ("out", "the look folder to write (the program reads it from its data folder's \"look\")",
       cxxopts::value<std::string>(), "DIR")
      ("shipped", "the shipped templates, for screens no recording shows (default: templates beside the program)",
       cxxopts::value<std::string>(), "DIR")
      ("recordings", "the recordings", cxxopts::value<std::vector<std::string>>(), "NAME.json")
      ("h,help", "show this help");
  spec.parse_positional({"recordings"});
  spec.positional_help("NAME.json...");
  const std::optional<cxxopts::ParseResult> parsed = cli::Parse(spec, args, out);
  if (!parsed) return std::nullopt;
  if (!parsed->count("out")) throw cli::UsageError{"no --out DIR given"};
  if (!parsed->count("recordings")) throw cli::UsageError{"no recording given"};
  Options options;
  options.out = PathFromUtf8((*parsed)["out"].as<std::string>());
  // "look/" names the folder "look": the new look is written beside it, not inside it.
  if (!options.out.has_filename()) options.out = options.out.parent_path();
  options.shipped = parsed->count("shipped") ? PathFromUtf8((*parsed)["shipped"].as<std::string>()) : shipped;
  for (const std::string& path : (*parsed)["recordings"].as<std::vector<std::string>>())
    options.recordings.push_back(PathFromUtf8(path));
  return options;
}

// One recording with what its text says and where the game lies in it.
struct Recording {
  std::filesystem::path json;
  std::string name;
  ScreenSample sample;
  Image windowPicture;  // the picture from the game window's top-left corner on, window pixels
  PageScale scale;
  bool scaleKnown = false;  // from the text, or from the board's grid
  Image window;  // the same in page pixels
  Point anchor;
};

// The window the recording shows the game in: the topmost that may show it, as the game watch
// takes it. None when the recording has no such window.
std::optional<Rect> GameWindowRect(const std::filesystem::path& json, std::string& error) {
  const std::unique_ptr<Desktop> desktop = RecordedDesktop::Load(json, &error);
  if (!desktop) return std::nullopt;
  const TemplateLibrary none{std::filesystem::path()};
  GameScreen screen(*desktop, none);
  std::vector<WindowId> candidates;
  if (screen.Window().EnumerateCandidates(candidates) == 0) {
    error = "its window list has no window that may show the game (visible, titled, larger than 450 x 400)";
    return std::nullopt;
  }
  return desktop->WindowRect(candidates.front());
}

Image PagePicture(const Image& window, const PageScale& scale) {
  return ShrinkPicture(window, {0, 0, scale.ToPageLength(window.Width()) - 1, scale.ToPageLength(window.Height()) - 1},
                       scale);
}

std::optional<Recording> ReadRecording(const std::filesystem::path& json, std::vector<std::string>& problems) {
  Recording r;
  r.json = json;
  r.name = PathToUtf8(json.filename());
  std::filesystem::path text = json;
  text.replace_extension(".txt");
  std::string error;
  if (!std::filesystem::exists(json)) {
    problems.push_back(r.name + ": no such recording");
    return std::nullopt;
  }
  if (!ReadScreenSample(text, r.sample, &error)) {
    problems.push_back(error);
    return std::nullopt;
  }
  Image picture;
  if (!ReadPng(r.sample.picture, picture, &error)) {
    problems.push_back(error);
    return std::nullopt;
  }
  // The recording knows where the game's window lies on the screen; a text that says it too
  // must agree.
  const std::optional<Rect> game = GameWindowRect(json, error);
  if (!game) {
    problems.push_back(r.name + ": " + error);
    return std::nullopt;
  }
  const Point origin{game->left, game->top};
  if (r.sample.origin != Point{0, 0} && r.sample.origin != origin) {
    problems.push_back(r.name + ": its text gives the origin " + std::to_string(r.sample.origin.x) + " " +
                       std::to_string(r.sample.origin.y) + ", but the game's window lies at " +
                       std::to_string(origin.x) + " " + std::to_string(origin.y));
    return std::nullopt;
  }
  r.windowPicture = picture.Copy({origin.x, origin.y, std::min(game->right, picture.Width() - 1),
                                  std::min(game->bottom, picture.Height() - 1)});
  r.scale = PageScale(r.sample.scale);
  r.scaleKnown = r.sample.scale != 1.0;
  r.window = PagePicture(r.windowPicture, r.scale);

  if (r.sample.kind == kBoardScreen) {
    // The board's grid tells the scale the page is drawn at, unless the text says it.
    std::optional<Point> grid;
    for (const double factor : kPageScales) {
      const PageScale scale = r.scaleKnown ? r.scale : PageScale(factor);
      r.window = PagePicture(r.windowPicture, scale);
      if ((grid = FindBoardGridAnchor(r.window))) {
        r.scale = scale;
        r.scaleKnown = true;
        break;
      }
      if (r.scaleKnown) break;
    }
    if (!grid) {
      problems.push_back(r.name + ": its text says the board screen, but the picture shows no board grid (15 x 15 "
                         "cells at a pitch of 30 page pixels, at any scale from 1 to 2)");
      return std::nullopt;
    }
    if (r.sample.anchor && *r.sample.anchor != *grid) {
      problems.push_back(r.name + ": its text gives the anchor " + std::to_string(r.sample.anchor->x) + " " +
                         std::to_string(r.sample.anchor->y) + ", but the board grid puts it at " +
                         std::to_string(grid->x) + " " + std::to_string(grid->y));
      return std::nullopt;
    }
    r.anchor = *grid;
    if (!r.sample.board || r.sample.rack.empty()) {
      problems.push_back(r.name + ": a board screen's text needs its rack and its 15 board rows");
      return std::nullopt;
    }
  } else {
    if (!r.sample.anchor) {
      problems.push_back(r.name + ": screen kind " + std::to_string(r.sample.kind) +
                         " needs its anchor in the text (\"anchor: X Y\", the centre of the screen's mark)");
      return std::nullopt;
    }
    r.anchor = *r.sample.anchor;
  }
  return r;
}

bool Names(const ScreenSample& sample, const std::string& button) {
  for (const std::string& b : sample.buttons)
    if (b == button) return true;
  return false;
}

// What a scan of the recording with `look` makes of it, compared with its text.
std::vector<std::string> Verify(const Recording& r, const TemplateLibrary& templates, const GlyphTable& glyphs) {
  std::string error;
  const std::unique_ptr<Desktop> desktop = RecordedDesktop::Load(r.json, &error);
  if (!desktop) return {error};
  GameScreen screen(*desktop, templates, glyphs);
  screen.Window().SetAutoPlay(true);
  bool found = false;
  for (int tick = 0; tick < kSearchTicks && !found; ++tick) {
    if (tick > 0) desktop->Sleep(kTickMs);
    found = screen.FindGameArea();
  }
  if (!found) return {r.name + ": the new look does not find the game in it"};
  const auto point = [](Point p) { return std::to_string(p.x) + " " + std::to_string(p.y); };
  const GameArea& area = screen.Area();
  if (area.ScreenKind() != r.sample.kind || area.Anchor() != r.anchor || area.Scale() != r.scale)
    return {r.name + ": the new look finds screen kind " + std::to_string(area.ScreenKind()) + " at " +
            point(area.Anchor()) + " drawn at " + area.Scale().Percent() + ", not kind " +
            std::to_string(r.sample.kind) + " at " + point(r.anchor) + " drawn at " + r.scale.Percent()};
  if (r.sample.kind != kBoardScreen) return {};

  std::vector<std::string> problems;
  BoardGrid board = EmptyBoard();
  screen.Readers().ReadBoard(board);
  for (int row = 0; row < kBoardSize; ++row) {
    const std::string read = SampleRow(board, row);
    if (read != (*r.sample.board)[row])
      problems.push_back(r.name + ": board row " + std::to_string(row) + " reads \"" + read + "\", its text says \"" +
                         (*r.sample.board)[row] + "\"");
  }
  std::string rack = screen.Readers().ReadRackSlots();
  std::string said = r.sample.rack;
  said.resize(rack.size(), '.');
  if (rack != said) problems.push_back(r.name + ": the rack reads \"" + rack + "\", its text says \"" + said + "\"");
  return problems;
}

// The names of the files a look folder holds.
bool IsLookFileName(const std::string& name) {
  if (name == kLookGlyphTableFile) return true;
  for (const LookTemplate& t : kLookTemplates)
    if (name == std::to_string(t.id) + ".png") return true;
  return false;
}

// Whether `dir` may be replaced by a look: it does not exist, or it is a folder that holds
// nothing but a look's files (an earlier look, whole or not). Anything else is the user's and
// stays: a folder of recordings, a home folder, a file.
bool MayReplace(const std::filesystem::path& dir, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(dir, ec);
  if (ec && ec != std::errc::no_such_file_or_directory) {
    error = "cannot look at " + PathToUtf8(dir) + ": " + ec.message();
    return false;
  }
  if (!fs::exists(status)) return true;
  const std::string refused = "--out " + PathToUtf8(dir);
  if (fs::is_symlink(status)) {
    error = refused + " is a symbolic link: give the folder it leads to, or a new folder";
    return false;
  }
  if (!fs::is_directory(status)) {
    error = refused + " is not a folder: give a new folder, an empty one or a look folder to replace";
    return false;
  }
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = PathToUtf8(it->path().filename());
    std::error_code entryEc;
    if (!IsLookFileName(name) || !it->is_regular_file(entryEc) || it->is_symlink(entryEc)) {
      error = refused + " holds \"" + name + "\", which is no part of a look: a look replaces only a new folder, " +
              "an empty one or an earlier look, so give another folder";
      return false;
    }
  }
  if (ec) {
    error = "cannot read " + PathToUtf8(dir) + ": " + ec.message();
    return false;
  }
  return true;
}

// A folder beside `dir` named after it with `suffix` and a number that no entry has yet, made
// by this call (so nothing that was there is ever reused or removed); empty on failure.
std::filesystem::path NewFolderBeside(const std::filesystem::path& dir, const std::string& suffix, std::string& error) {
  std::error_code ec;
  // The folder that holds it may be new too: the program's data folder before its first look.
  if (dir.has_parent_path()) std::filesystem::create_directories(dir.parent_path(), ec);
  for (int number = 1; number <= 1000; ++number) {
    std::filesystem::path folder = dir;
    folder += suffix + "-" + std::to_string(number);
    if (std::filesystem::create_directory(folder, ec)) return folder;
    if (ec) break;
  }
  error = "cannot create a folder beside " + PathToUtf8(dir) + (ec ? ": " + ec.message() : std::string());
  return {};
}

bool WriteLook(const std::filesystem::path& dir, const std::map<int, Image>& templates, const std::string& table,
               std::string& error) {
  namespace fs = std::filesystem;
  // What the folder holds may have changed while the recordings were read.
  if (!MayReplace(dir, error)) return false;
  // Written beside the folder and put in its place only when whole, so a failed write leaves the
  // old look as it was, and nothing of the new one behind.
  const fs::path fresh = NewFolderBeside(dir, ".new", error);
  if (fresh.empty()) return false;
  std::error_code ec;
  const auto failed = [&] {
    fs::remove_all(fresh, ec);
    return false;
  };
  for (const auto& [id, picture] : templates)
    if (!WritePng(fresh / (std::to_string(id) + ".png"), picture, &error)) return failed();
  {
    std::ofstream file(fresh / kLookGlyphTableFile, std::ios::binary);
    file << table;
    if (!file.flush()) {
      error = "cannot write " + PathToUtf8(fresh / kLookGlyphTableFile);
      return failed();
    }
  }
  fs::path old;
  if (fs::exists(fs::symlink_status(dir, ec))) {
    old = NewFolderBeside(dir, ".old", error);
    if (old.empty()) return failed();
    // The old look goes inside the folder just made, which rename may then not replace.
    old /= "look";
    fs::rename(dir, old, ec);
    if (ec) {
      error = "cannot move the old look aside at " + PathToUtf8(dir) + ": " + ec.message();
      fs::remove(old.parent_path(), ec);
      return failed();
    }
  }
  fs::rename(fresh, dir, ec);
  if (ec) {
    error = "cannot put the look in place at " + PathToUtf8(dir) + ": " + ec.message();
    std::error_code back;
    if (!old.empty()) fs::rename(old, dir, back);
    return failed();
  }
  // Only a look, checked above, is ever removed.
  if (!old.empty()) fs::remove_all(old.parent_path(), ec);
  return true;
}

// A letter that one text alone names is vouched for by nothing but that text: "rack: gfedcba"
// under a picture of abcdefg gives seven glyphs that read back exactly as the text says, and a
// look that misreads every one of them. Named in two places (two rack slots or board cells, in
// one recording or two), a wrong name meets the other's picture of the letter, and the checks
// below find the two disagree. Empty when every letter is seen twice; else what to record.
std::string LettersSeenOnce(const std::vector<Recording>& recordings) {
  std::map<char, int> places;
  for (const Recording& r : recordings) {
    if (r.sample.kind != kBoardScreen) continue;
    for (const char c : r.sample.rack)
      if (c >= 'a' && c <= 'z') ++places[c];
    for (const std::string& row : *r.sample.board)
      for (const char c : row)
        if (IsAsciiLetter(c)) ++places[AsciiUpper(c)];
  }
  std::string rack, board;
  for (char c = 'a'; c <= 'z'; ++c)
    if (places[c] < 2) rack += c;
  for (char c = 'A'; c <= 'Z'; ++c)
    if (places[c] < 2) board += c;
  if (rack.empty() && board.empty()) return {};
  std::string text = "letters named in one place only, which nothing but their text vouches for:";
  if (!rack.empty()) text += " on the rack " + rack + ";";
  if (!board.empty()) text += " on the board " + board + ";";
  text.pop_back();
  return text + " (record screens that show each of them once more, in another place, and name them in the texts)";
}

}  // namespace

int RunLearnCommand(const std::vector<std::string>& args, const std::filesystem::path& shippedTemplates,
                    std::ostream& out, std::ostream& err) {
  std::optional<Options> options;
  try {
    options = ParseOptions(args, shippedTemplates, out);
  } catch (const cli::UsageError& e) {
    return cli::ReportUsageError(kProgram, e, err);
  }
  if (!options) return 0;
  const auto fail = [&](const std::vector<std::string>& problems) {
    for (const std::string& problem : problems) err << kProgram << ": " << problem << '\n';
    err << kProgram << ": nothing written\n";
    return 1;
  };
  // Before any work: a folder that cannot take the look is said at once.
  if (std::string error; !MayReplace(options->out, error)) return fail({error});

  std::vector<std::string> problems;
  std::vector<Recording> recordings;
  for (const std::filesystem::path& json : options->recordings)
    if (std::optional<Recording> r = ReadRecording(json, problems)) recordings.push_back(std::move(*r));
  // Where the grid puts the board in each board recording: another screen's anchor is as far from
  // its place on the page as the board's anchor is from its own, which the user needs for the texts.
  for (const Recording& r : recordings)
    if (r.sample.kind == kBoardScreen)
      out << r.name << ": the board's anchor is at " << r.anchor.x << ' ' << r.anchor.y
          << (r.scale.IsOne() ? std::string() : " (page pixels; the page drawn at " + r.scale.Percent() + ")") << '\n';
  if (!problems.empty()) return fail(problems);
  // The other screens are drawn at the scale the boards show, unless their texts say otherwise.
  for (const Recording& board : recordings) {
    if (board.sample.kind != kBoardScreen) continue;
    for (Recording& r : recordings) {
      if (r.scaleKnown) continue;
      r.scale = board.scale;
      r.scaleKnown = true;
      r.window = PagePicture(r.windowPicture, r.scale);
    }
    break;
  }

  // Templates: each from the first recording of its screen (and, for a board button, the first
  // that names it), the rest from the shipped look.
  std::map<int, Image> templates;
  std::set<int> kindsSeen;
  for (const Recording& r : recordings) kindsSeen.insert(r.sample.kind);
  std::map<int, Size> sizes;
  for (const LookTemplate& t : kLookTemplates) sizes[t.id] = t.size;
  for (const TemplateCut& cut : kCuts) {
    for (const Recording& r : recordings) {
      if (r.sample.kind != cut.kind || (cut.button && !Names(r.sample, cut.button))) continue;
      const Size size = sizes.at(cut.id);
      const int left = r.anchor.x + cut.offset.x;
      const int top = r.anchor.y + cut.offset.y;
      if (left < 0 || top < 0 || left + size.width > r.window.Width() || top + size.height > r.window.Height()) {
        problems.push_back(r.name + ": template " + std::to_string(cut.id) + " of screen kind " + std::to_string(cut.kind) +
                           " would lie outside the picture: are the text's kind and anchor right?");
        break;
      }
      templates[cut.id] = r.window.Copy(RectFromExtent(left, top, size.width, size.height));
      break;
    }
  }
  if (!problems.empty()) return fail(problems);
  if (!kindsSeen.count(kBoardScreen)) return fail({"no recording of the board screen (kind 7) given"});
  std::vector<std::string> notLearned;
  for (const char* button : {"play", "recall", "list", "close"}) {
    bool named = false;
    for (const Recording& r : recordings) named = named || (r.sample.kind == kBoardScreen && Names(r.sample, button));
    if (!named)
      problems.push_back(std::string("no board screen's text names the ") + button +
                         " button (\"buttons: " + button + "\") as shown in its usual look");
  }
  if (!problems.empty()) return fail(problems);
  const TemplateLibrary shipped(options->shipped);
  for (const LookTemplate& t : kLookTemplates) {
    if (templates.count(t.id)) continue;
    const Image* picture = shipped.Find(t.id);
    if (!picture) return fail({"template " + std::to_string(t.id) + " is shown by no recording and the shipped one (" +
                               PathToUtf8(options->shipped) + ") cannot be read"});
    templates[t.id] = *picture;
    notLearned.push_back(std::to_string(t.id));
  }

  // Glyphs: every tile the board screens' texts name.
  GlyphTableBuilder builder;
  for (const Recording& r : recordings)
    if (r.sample.kind == kBoardScreen) builder.AddSample(r.window, r.anchor, r.sample, r.name, problems);
  std::string report;
  std::vector<std::string> checks = builder.Check(report);
  const std::vector<GlyphTableSection> sections = builder.Sections();
  std::vector<int32_t> values;
  const std::string tableText = FormatGlyphTable(sections);
  std::string parseError;
  ParseGlyphTableText(tableText, values, &parseError);
  const GlyphTable glyphs(values);
  const std::string missing = MissingGlyphLetters(glyphs);
  // Letters without an entry are said once, together, below.
  std::erase_if(checks, [](const std::string& c) { return c.find(": no entry for '") != std::string::npos; });
  problems.insert(problems.end(), checks.begin(), checks.end());
  if (!missing.empty()) {
    std::string rack, board;
    for (char c : missing) (c >= 'a' && c <= 'z' ? rack : board) += c;
    std::string text = "letters still needed:";
    if (!rack.empty()) text += " on the rack " + rack + ";";
    if (!board.empty()) text += " on the board " + board + ";";
    text.pop_back();
    problems.push_back(text + " (record screens that show them and name them in the texts)");
  } else if (const std::string once = LettersSeenOnce(recordings); !once.empty()) {
    problems.push_back(once);
  }
  if (!problems.empty()) return fail(problems);

  // The check: with the new look, every recording is found where it is and reads as its text.
  TemplateLibrary library{std::filesystem::path()};
  for (const auto& [id, picture] : templates) library.Add(id, picture);
  for (const Recording& r : recordings) {
    std::vector<std::string> found = Verify(r, library, glyphs);
    problems.insert(problems.end(), found.begin(), found.end());
  }
  if (!problems.empty()) return fail(problems);

  std::string error;
  if (!WriteLook(options->out, templates, tableText, error)) return fail({error});
  if (!Look::Load(options->out, &error)) return fail({error});
  out << report;
  out << "learned " << templates.size() - notLearned.size() << " templates from " << recordings.size()
      << " recordings, every one read back as its text says\n";
  if (!notLearned.empty()) {
    out << "kept from the shipped look (shown by no recording):";
    for (const std::string& id : notLearned) out << ' ' << id;
    out << '\n';
  }
  out << "wrote " << PathToUtf8(options->out) << '\n';
  return 0;
}

}  // namespace tw
