#include "scan_cli.h"

#include <cstdlib>
#include <memory>
#include <optional>

#include "base/ascii.h"
#include "base/paths.h"
#include "capture/game_screen.h"
#include "command_line.h"
#include "platform/open_desktop.h"
#include "recognition/look.h"
#include "screen_sample.h"
#ifdef TW_HAVE_WIN32
#include "platform/win32/win32_desktop.h"
#endif

namespace tw {
namespace {

constexpr const char* kProgram = "tilewright-scan";
// The game watch's pause between two searches, and how long the turn test must see the turn
// colours without a break.
constexpr uint32_t kTickMs = 500;
constexpr uint32_t kTurnHoldMs = 4000;
// At most ten minutes of searching: a watch that finds nothing in that time is not going to.
constexpr int kMostTicks = 1200;
// A template every screen's search needs: its absence means the folder holds no templates.
constexpr TemplateId kProbeTemplate = TemplateId::BoardCorner;

struct Options {
  std::string desktop;  // as OpenDesktop reads it
  int ticks = 12;
  std::filesystem::path templates;
  std::optional<std::filesystem::path> look;
};

// None when the help was asked for (and printed).
std::optional<Options> ParseOptions(const std::vector<std::string>& args, const std::filesystem::path& defaultTemplates,
                                    std::ostream& out) {
  cxxopts::Options spec(kProgram,
                        "Looks for the game as the game watch does, every 500 ms, and prints what it sees as a screen "
                        "sample. The game's browser window is the topmost window that shows it; the game may be drawn at "
                        "any scale from 100 % to 200 %.");
  cli::AddDesktopOptions(spec, "where to look for the game");
  spec.add_options()
      ("ticks", "give up after this many searches (default 12, at most 1200)", cxxopts::value<std::string>(), "N")
      ("templates", "template folder (default: templates beside the program)", cxxopts::value<std::string>(), "DIR")
      ("look", "a look folder that tilewright-learn wrote: its templates and glyph table instead of the shipped ones",
       cxxopts::value<std::string>(), "DIR")
      ("h,help", "show this help");

  const std::optional<cxxopts::ParseResult> parsed = cli::Parse(spec, args, out);
  if (!parsed) return std::nullopt;
  if (parsed->count("look") && parsed->count("templates"))
    throw cli::UsageError{"--look and --templates cannot be used together"};

  Options options;
  options.desktop = cli::DesktopChoice(*parsed);
  if (parsed->count("ticks")) options.ticks = cli::WholeNumber(*parsed, "ticks", 1, kMostTicks);
  options.templates =
      parsed->count("templates") ? PathFromUtf8((*parsed)["templates"].as<std::string>()) : defaultTemplates;
  if (parsed->count("look")) options.look = PathFromUtf8((*parsed)["look"].as<std::string>());
  return options;
}

// One line of the sample: a title's control characters would break it.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  return text;
}

// Whose turn it is, as the watch would tell after watching for the turn test's whole hold: the
// answer of the last test, each tick searching afresh. A lost area ends the watch: no turn then.
bool WatchTurn(GameScreen& screen) {
  screen.Controls().SaveAnchor();
  bool players = screen.Controls().TurnTest();
  for (uint32_t waited = 0; waited < kTurnHoldMs; waited += kTickMs) {
    screen.GameDesktop().Sleep(kTickMs);
    if (!screen.FindGameArea()) return false;
    players = screen.Controls().TurnTest();
  }
  return players;
}

// False, having said why on `err`, when the board or the rack lies partly out of sight: no
// letters are printed then.
bool PrintScreen(GameScreen& screen, std::ostream& out, std::ostream& err) {
  // Where the window lies on the screen: a recording's screen picture then serves as the
  // sample's picture. Samples leave out the default.
  const Rect window = screen.GameDesktop().WindowRect(screen.Window().Id());
  if (window.left != 0 || window.top != 0) out << "origin: " << window.left << ' ' << window.top << '\n';
  if (!screen.Area().Scale().IsOne()) out << "scale: " << screen.Area().Scale().Factor() << '\n';
  out << "kind: " << screen.Area().ScreenKind() << '\n';
  out << "anchor: " << screen.Area().Anchor().x << ' ' << screen.Area().Anchor().y << '\n';
  out << "title: " << OneLine(screen.GameDesktop().Title(screen.Window().Id())) << '\n';
  if (screen.Area().ScreenKind() != kBoardScreen) return true;
  if (const std::string hidden = screen.Readers().ScanHiddenPart(); !hidden.empty()) {
    err << kProgram << ": " << hidden << '\n';
    return false;
  }

  // Board and rack come from the capture that found the area; the turn watch captures again.
  BoardGrid board = EmptyBoard();
  screen.Readers().ReadBoard(board);
  std::string rack = screen.Readers().ReadRackSlots();
  rack.erase(rack.find_last_not_of('.') + 1);
  const bool players = WatchTurn(screen);

  out << "turn: " << (players ? "player" : "opponent") << '\n';
  out << "rack: " << rack << '\n';
  out << "board:\n";
  for (int row = 0; row < kBoardSize; ++row) out << SampleRow(board, row) << '\n';
  return true;
}

}  // namespace

int RunScanCommand(const std::vector<std::string>& args, const std::filesystem::path& defaultTemplates,
                   std::ostream& out, std::ostream& err) {
  std::optional<Options> options;
  try {
    options = ParseOptions(args, defaultTemplates, out);
  } catch (const cli::UsageError& e) {
    return cli::ReportUsageError(kProgram, e, err);
  }
  if (!options) return 0;

  std::string error;
  const std::unique_ptr<Desktop> desktop = OpenDesktop(options->desktop, &error);
  if (!desktop) {
    err << kProgram << ": " << error << '\n';
    return 1;
  }
  std::optional<Look> look;
  if (options->look) {
    look = Look::Load(*options->look, &error);
    if (!look) {
      err << kProgram << ": " << error << '\n';
      return 1;
    }
  } else {
    look = Look::Shipped(options->templates);
  }
  if (look->Templates().Find(kProbeTemplate) == nullptr) {
    err << kProgram << ": no template pictures in " << PathToUtf8(options->templates) << " (" << static_cast<int>(kProbeTemplate)
        << ".png cannot be read)\n";
    return 1;
  }

  GameScreen screen(*desktop, look->Templates(), look->Glyphs());
  // Only looking: the browser's zoom and size are left as they are, as under auto play.
  screen.Window().SetAutoPlay(true);
  // On a live display the terminal this runs in is ours, as the main window is the program's:
  // terminals name their window in $WINDOWID.
  if (!options->desktop.starts_with("recorded:")) {
#ifdef TW_HAVE_WIN32
    screen.Window().SetOwnMainWindow(Win32ConsoleWindow());
#else
    if (const char* terminal = std::getenv("WINDOWID")) screen.Window().SetOwnMainWindow(LeadingId(terminal));
#endif
  }
  for (int tick = 0; tick < options->ticks; ++tick) {
    if (tick > 0) desktop->Sleep(kTickMs);
    if (screen.FindGameArea()) return PrintScreen(screen, out, err) ? 0 : 1;
  }
  if (screen.Window().Id() == 0)
    err << kProgram << ": no game window: no visible window larger than 450 x 400 with a title\n";
  else
    err << kProgram << ": no game area in \"" << OneLine(desktop->Title(screen.Window().Id())) << "\" after "
        << options->ticks << (options->ticks == 1 ? " search\n" : " searches\n");
  return 1;
}

}  // namespace tw
