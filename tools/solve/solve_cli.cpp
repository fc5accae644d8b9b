/*
 * Turns the solve command line into Options, loads the word list, and takes the position from a
 * board file, a CGP string or an empty board. It then runs the play search one or more times and
 * lists the plays. Without --all the rows come from the store's slots, sorted by score with ties
 * in slot order; with --all they come from the AcceptedPlays collector, in the order it gives.
 * Rows go to `out`, while warnings, the counts and the timing go to `err`. Unusable inputs are
 * thrown as cli::InputError and command-line conflicts as cli::UsageError, inside
 * cli::RunReportingErrors.
 */
#include "solve_cli.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>

#include "base/ascii.h"
#include "base/paths.h"
#include "command_line.h"
#include "dictionary/word_list.h"
#include "model/cgp.h"
#include "model/position_file.h"
#include "solver/accepted_plays.h"
#include "solver/leave_values.h"
#include "solver/play_store.h"
#include "solver/result_text.h"

namespace tw {
namespace {

constexpr const char* kProgram = "tilewright-solve";

// Rack letters are taken as the rack field takes them: letters in lower case, at most seven
// characters. Anything else is kept (it never matches a word letter) but reported.
std::string NormaliseRack(std::string rack, std::ostream& err) {
  // Lower-casing comes first in each step, so only characters that stay outside the lower-case
  // letters and '?' set the flag.
  bool strange = false;
  for (char& c : rack) {
    c = AsciiLower(c);
    if (!IsAsciiLower(c) && c != '?') strange = true;
  }
  if (strange)
    err << kProgram << ": warning: rack \"" << rack
        << "\" holds characters other than letters and \"?\"; they match no word letter\n";
  // The cut comes after the character check, so a strange character beyond the cut is still
  // reported even though it is then dropped.
  if (rack.size() > static_cast<std::size_t>(kRackSize)) {
    err << kProgram << ": warning: a rack holds at most 7 tiles; using \"" << rack.substr(0, kRackSize) << "\"\n";
    rack.resize(kRackSize);
  }
  return rack;
}

// Unset optionals mean the flag was absent, so Solve can tell `--rack ""` apart from no --rack at
// all.
struct Options {
  std::string dictionary;
  std::optional<std::string> boardFile;
  std::optional<std::string> cgp;
  std::optional<std::string> rack;
  bool all = false;
  bool equity = false;
  std::string leaves;
  // A limit of 0 leaves only the header: the --all collector gets capacity 0, and the slot list is
  // cut to nothing.
  std::optional<int> limit;
  // How many timed searches are run; the median time is reported.
  int repeat = 1;
  SearchMethod method = SearchMethod::Anchor;
};

// None when the help was asked for (and printed).
std::optional<Options> ParseOptions(const std::vector<std::string>& args, const std::string& defaultDictionary,
                                    const std::string& defaultLeaves, std::ostream& out) {
  cxxopts::Options spec(kProgram, "Lists every legal play for a position and a rack, best first.");
  spec.add_options()
      ("dict", "word list file (default: dictionary.dat beside the program)", cxxopts::value<std::string>(), "FILE")
      ("board", "board position file", cxxopts::value<std::string>(), "FILE")
      ("cgp", "position in CGP notation", cxxopts::value<std::string>(), "POSITION")
      ("rack", "rack letters, \"?\" for a blank (overrides the CGP rack)", cxxopts::value<std::string>(), "LETTERS")
      ("all", "every play the search accepted, not only the 2000 the store keeps")
      ("equity", "print each play's equity beside its score: the score plus the value of the tiles it keeps")
      ("leaves", "leave values for --equity (default: leave-values.txt beside the program)",
       cxxopts::value<std::string>(), "FILE")
      ("limit", "print only the first N rows", cxxopts::value<std::string>(), "N")
      ("repeat", "run the search N times and give the median time, a warm search's", cxxopts::value<std::string>(),
       "N")
      ("word-driven", "search by trying every word of the list against every place (slower; the reference the "
                      "default search is checked against)")
      ("h,help", "show this help");

  // Nothing comes back when the help was printed, and RunSolveCommand then returns 0 without
  // searching.
  const std::optional<cxxopts::ParseResult> parsed = cli::Parse(spec, args, out);
  if (!parsed) return std::nullopt;
  // Both flags name a board, so the conflict is rejected before any file is opened.
  if (parsed->count("board") && parsed->count("cgp"))
    throw cli::UsageError{"--board and --cgp cannot be used together"};

  Options options;
  options.dictionary = parsed->count("dict") ? (*parsed)["dict"].as<std::string>() : defaultDictionary;
  if (parsed->count("board")) options.boardFile = (*parsed)["board"].as<std::string>();
  if (parsed->count("cgp")) options.cgp = (*parsed)["cgp"].as<std::string>();
  if (parsed->count("rack")) options.rack = (*parsed)["rack"].as<std::string>();
  options.all = parsed->count("all") > 0;
  options.equity = parsed->count("equity") > 0;
  // The path is filled in even without --equity, but it is only read when --equity is set.
  options.leaves = parsed->count("leaves") ? (*parsed)["leaves"].as<std::string>() : defaultLeaves;
  if (parsed->count("word-driven")) options.method = SearchMethod::WordDriven;
  if (parsed->count("limit")) options.limit = cli::WholeNumber(*parsed, "limit", 0);
  if (parsed->count("repeat")) options.repeat = cli::WholeNumber(*parsed, "repeat", 1);
  return options;
}

// The listing's order: higher score first, then the lower index.
bool ListedBefore(long indexA, const Play& a, long indexB, const Play& b) {
  // The index tie-break makes the order total. For example, two plays worth 24 in slots 7 and 3
  // are listed slot 3 first.
  return a.Value() != b.Value() ? a.Value() > b.Value() : indexA < indexB;
}

// How the listing values a play's leave: not at all without --equity.
struct EquityColumn {
  // With shown false, PrintHeader and PrintRow leave the equity column out entirely.
  bool shown = false;
  std::string_view rack;
  const LeaveValues* leaves = nullptr;  // none: the equity is the score
};

void PrintHeader(const EquityColumn& equity, std::ostream& out) {
  // The column order must match PrintRow's fields one for one, including the optional equity
  // column.
  out << "index\tword\tsubword\tscore\t" << (equity.shown ? "equity\t" : "")
      << "row\tcol\tdir\tmain\tcross\ttiles\ttext\n";
}

// A play as the listing shows it: `index` is its slot in the store or, with --all, the order in
// which the search accepted it.
void PrintRow(long index, const Play& play, const EquityColumn& equity, std::ostream& out) {
  out << index << '\t' << WordColumnText(play) << '\t' << SubwordColumnText(play) << '\t' << play.Value() << '\t';
  if (equity.shown) {
    char text[32];
    // One decimal place is shown. When no leave values loaded, `leaves` stays null and the figure
    // is the score.
    std::snprintf(text, sizeof text, "%.1f", Equity(play, equity.rack, equity.leaves));
    out << text << '\t';
  }
  out << play.row << '\t' << play.column << '\t' << (play.direction == Across ? "across" : "down") << '\t'
      << play.mainScore << '\t' << play.crossScore << '\t' << play.tilesUsed << '\t' << play.Word() << '\n';
}

// Returns only 0; every failure leaves by an exception thrown from here or from the calls it
// makes.
int Solve(const Options& options, std::size_t mostListed, std::ostream& out, std::ostream& err) {
  WordList dictionary;
  std::string error;
  if (!dictionary.LoadFrom(options.dictionary, &error)) throw cli::InputError{"cannot read the word list: " + error};
  // An empty word list is only a warning; the search still runs and finds nothing to list.
  if (dictionary.Total() == 0) err << kProgram << ": warning: word list " << options.dictionary << " holds no words\n";
  if (dictionary.ReadFromCapitals()) {
    err << kProgram << ": the words of " << options.dictionary
        << " are in capital letters; they are read as lower case\n";
  } else if (const int capitals = dictionary.EntriesWithCapitals(); capitals > 0) {
    err << kProgram << ": warning: " << capitals << (capitals == 1 ? " entry" : " entries") << " of "
        << options.dictionary << " hold" << (capitals == 1 ? "s" : "") << " capital letters and will never be played\n";
  }

  // Without --board or --cgp the board stays empty, and the rack stays empty unless --rack gives
  // one.
  BoardGrid board = EmptyBoard();
  std::string rack;
  if (options.boardFile) {
    BoardGrid grid;
    std::size_t skipped = 0;
    if (!ReadPositionFile(PathFromUtf8(*options.boardFile), grid, &error, &skipped))
      throw cli::InputError{"cannot read the board file: " + error};
    // Skipped lines of the file are reported but do not stop the run.
    if (skipped > 0)
      err << kProgram << ": warning: " << *options.boardFile << ": " << SkippedLinesText(skipped) << "\n";
    board = grid;
  } else if (options.cgp) {
    CgpPosition position;
    if (!ParseCgp(*options.cgp, position, &error)) throw cli::InputError{"malformed CGP position: " + error};
    board = position.board;
    // A CGP string without a rack leaves the rack empty.
    rack = position.rack.value_or("");
  }
  // --rack replaces the CGP rack even when it is empty.
  if (options.rack) rack = *options.rack;
  rack = NormaliseRack(std::move(rack), err);

  PlayStore store(dictionary);
  // --limit also bounds what --all collects. For example, --limit 50 gives min(50, mostListed) =
  // 50.
  const std::size_t capacity =
      options.limit ? std::min(static_cast<std::size_t>(*options.limit), mostListed) : mostListed;
  AcceptedPlays every(capacity);

  // With --repeat the first runs warm the caches and the memory up, as the program's own searches
  // after the first are.
  std::vector<std::chrono::microseconds> times;
  for (int run = 0; run < options.repeat; ++run) {
    const auto start = std::chrono::steady_clock::now();
    // The collector is handed over only with --all; otherwise the store alone holds the plays that
    // are listed.
    store.Search(board, rack, {}, options.method, options.all ? &every : nullptr);
    times.push_back(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start));
  }
  // This takes the element at index size/2. With 4 runs that is index 2, the upper of the two
  // middle times rather than their mean; with 1 run it is that run's time.
  std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
  const std::chrono::microseconds elapsed = times[times.size() / 2];

  EquityColumn equity{options.equity, rack};
  // `leaves` is declared outside the if because equity.leaves points into it and must stay valid
  // while the rows are printed.
  LeaveChoice leaves;
  if (options.equity) {
    leaves = ChooseLeaveValues(dictionary, options.leaves);
    // When the values cannot be chosen, the reason is printed and the column falls back to the
    // score.
    if (leaves.values) equity.leaves = &*leaves.values;
    else err << kProgram << ": " << leaves.reason << "\n";
  }
  PrintHeader(equity, out);
  if (options.all) {
    Play play;
    for (std::size_t i = 0; i < every.size(); ++i) {
      every.Build(i, play);
      PrintRow(every.Index(i), play, equity, out);
    }
  } else {
    // The list holds slot numbers rather than plays, so each row can print its own slot as its
    // index after sorting.
    std::vector<int> slots(static_cast<std::size_t>(store.StoredCount()));
    for (int slot = 0; slot < store.StoredCount(); ++slot) slots[slot] = slot;
    std::stable_sort(slots.begin(), slots.end(),
                     [&store](int a, int b) { return ListedBefore(a, store[a], b, store[b]); });
    // The cut comes after the sort, so --limit 10 keeps the ten best plays, not the first ten
    // slots.
    if (options.limit && static_cast<std::size_t>(*options.limit) < slots.size()) slots.resize(*options.limit);
    for (int slot : slots) PrintRow(slot, store[slot], equity, out);
  }
  // Flushing here lets the rows come out before the messages on `err` when both streams share a
  // terminal.
  out.flush();
  // The warning is given only when --limit did not shrink the capacity and more plays were
  // accepted than were kept.
  if (options.all && capacity == mostListed && every.Accepted() > static_cast<long>(mostListed))
    err << kProgram << ": warning: --all lists the best " << mostListed << " of " << every.Accepted() << " plays\n";
  // Microseconds: a search on a small position ends well within a millisecond.
  char milliseconds[32];
  // The time is converted from microseconds to milliseconds, so 412 µs prints as "0.412".
  std::snprintf(milliseconds, sizeof milliseconds, "%.3f", static_cast<double>(elapsed.count()) / 1000.0);
  err << "found " << store.FoundCount() << " plays, stored " << store.StoredCount() << ", in " << milliseconds
      << " ms";
  if (options.repeat > 1) err << ", the median of " << options.repeat << " searches";
  err << "\n";
  return 0;
}

}  // namespace

int RunSolveCommand(const std::vector<std::string>& args, const std::string& defaultDictionary, std::ostream& out,
                    std::ostream& err, std::size_t mostListed, const std::string& defaultLeaves) {
  // Help output ends with status 0, the same as a finished search.
  return cli::RunReportingErrors(kProgram, err, [&] {
    const std::optional<Options> options = ParseOptions(args, defaultDictionary, defaultLeaves, out);
    return options ? Solve(*options, mostListed, out, err) : 0;
  });
}

}  // namespace tw
