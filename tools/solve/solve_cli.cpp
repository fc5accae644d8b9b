#include "solve_cli.h"

#include <algorithm>
#include <chrono>
#include <cxxopts.hpp>
#include <optional>

#include "base/ascii.h"
#include "dictionary/dictionary.h"
#include "model/cgp.h"
#include "model/position_file.h"
#include "base/paths.h"
#include "solver/board_combination.h"
#include "solver/result_text.h"

namespace tw {
namespace {

constexpr const char* kProgram = "tilewright-solve";

struct UsageError {
  std::string message;
};

struct InputError {
  std::string message;
};

// Rack letters are taken as the rack field takes them: letters in lower case, at most seven
// characters. Anything else is kept (it never matches a word letter) but reported.
std::string NormaliseRack(std::string rack, std::ostream& err) {
  bool strange = false;
  for (char& c : rack) {
    c = AsciiLower(c);
    if (!IsAsciiLower(c) && c != '?') strange = true;
  }
  if (strange)
    err << kProgram << ": warning: rack \"" << rack
        << "\" holds characters other than letters and \"?\"; they match no word letter\n";
  if (rack.size() > static_cast<std::size_t>(kRackSize)) {
    err << kProgram << ": warning: a rack holds at most 7 tiles; using \"" << rack.substr(0, kRackSize) << "\"\n";
    rack.resize(kRackSize);
  }
  return rack;
}

struct Options {
  std::string dictionary;
  std::optional<std::string> boardFile;
  std::optional<std::string> cgp;
  std::optional<std::string> rack;
  bool all = false;
  std::optional<long> limit;
};

Options ParseOptions(const std::vector<std::string>& args, const std::string& defaultDictionary, std::ostream& out,
                     bool& help) {
  cxxopts::Options spec(kProgram, "Lists every legal play for a position and a rack, best first.");
  spec.add_options()
      ("dict", "word list file (default: dictionary.dat beside the program)", cxxopts::value<std::string>(), "FILE")
      ("board", "board position file", cxxopts::value<std::string>(), "FILE")
      ("cgp", "position in CGP notation", cxxopts::value<std::string>(), "POSITION")
      ("rack", "rack letters, \"?\" for a blank (overrides the CGP rack)", cxxopts::value<std::string>(), "LETTERS")
      ("all", "every play the search accepted, not only the 2000 the store keeps")
      ("limit", "print only the first N rows", cxxopts::value<std::string>(), "N")
      ("h,help", "show this help");

  std::vector<const char*> argv{kProgram};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  cxxopts::ParseResult parsed;
  try {
    parsed = spec.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const cxxopts::exceptions::exception& e) {
    throw UsageError{e.what()};
  }
  if (parsed.count("help")) {
    out << spec.help();
    help = true;
    return {};
  }
  if (!parsed.unmatched().empty()) throw UsageError{"unexpected argument \"" + parsed.unmatched().front() + "\""};
  if (parsed.count("board") && parsed.count("cgp")) throw UsageError{"--board and --cgp cannot be used together"};

  Options options;
  options.dictionary = parsed.count("dict") ? parsed["dict"].as<std::string>() : defaultDictionary;
  if (parsed.count("board")) options.boardFile = parsed["board"].as<std::string>();
  if (parsed.count("cgp")) options.cgp = parsed["cgp"].as<std::string>();
  if (parsed.count("rack")) options.rack = parsed["rack"].as<std::string>();
  options.all = parsed.count("all") > 0;
  if (parsed.count("limit")) {
    const std::string text = parsed["limit"].as<std::string>();
    std::size_t used = 0;
    long value = -1;
    try {
      value = std::stol(text, &used);
    } catch (const std::exception&) {
      used = 0;
    }
    if (used != text.size() || value < 0) throw UsageError{"--limit needs a whole number of 0 or more, not \"" + text + "\""};
    options.limit = value;
  }
  return options;
}

void PrintPlays(const std::vector<const CBoardCombination*>& plays, std::optional<long> limit, std::ostream& out) {
  std::vector<int> order(plays.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(),
                   [&plays](int a, int b) { return plays[a]->Value() > plays[b]->Value(); });
  if (limit && static_cast<std::size_t>(*limit) < order.size()) order.resize(*limit);

  out << "index\tword\tsubword\tscore\trow\tcol\tdir\tmain\tcross\ttiles\ttext\n";
  for (int index : order) {
    const CBoardCombination& play = *plays[index];
    out << index << '\t' << WordColumnText(play) << '\t' << SubwordColumnText(play) << '\t' << play.Value() << '\t'
        << play.row << '\t' << play.column << '\t' << (play.direction == Across ? "across" : "down") << '\t'
        << play.mainScore << '\t' << play.crossScore << '\t' << play.tilesUsed << '\t' << play.Word() << '\n';
  }
}

int Solve(const Options& options, std::ostream& out, std::ostream& err) {
  CDictionary dictionary;
  std::string error;
  if (!dictionary.LoadFrom(options.dictionary, &error)) throw InputError{"cannot read the word list: " + error};
  if (dictionary.Total() == 0) err << kProgram << ": warning: word list " << options.dictionary << " holds no words\n";

  BoardGrid board = EmptyBoard();
  std::string rack;
  if (options.boardFile) {
    BoardGrid grid;
    if (!ReadPositionFile(PathFromUtf8(*options.boardFile), grid, &error))
      throw InputError{"cannot read the board file: " + error};
    board = grid;
  } else if (options.cgp) {
    CgpPosition position;
    if (!ParseCgp(*options.cgp, position, &error)) throw InputError{"malformed CGP position: " + error};
    board = position.board;
    rack = position.rack.value_or("");
  }
  if (options.rack) rack = *options.rack;
  rack = NormaliseRack(std::move(rack), err);

  CBoardCombinationBag store(dictionary);
  std::vector<CBoardCombination> accepted;
  SearchCallbacks callbacks;
  if (options.all) callbacks.accepted = [&accepted](const CBoardCombination& play) { accepted.push_back(play); };

  const auto start = std::chrono::steady_clock::now();
  store.Search(board, rack, callbacks);
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);

  std::vector<const CBoardCombination*> plays;
  if (options.all) {
    for (const CBoardCombination& play : accepted) plays.push_back(&play);
  } else {
    for (int slot = 0; slot < store.StoredCount(); ++slot) plays.push_back(&store[slot]);
  }
  PrintPlays(plays, options.limit, out);
  out.flush();
  err << "found " << store.FoundCount() << " plays, stored " << store.StoredCount() << ", in " << elapsed.count()
      << " ms\n";
  return 0;
}

}  // namespace

int RunSolveCommand(const std::vector<std::string>& args, const std::string& defaultDictionary, std::ostream& out,
                    std::ostream& err) {
  try {
    bool help = false;
    const Options options = ParseOptions(args, defaultDictionary, out, help);
    if (help) return 0;
    return Solve(options, out, err);
  } catch (const UsageError& e) {
    err << kProgram << ": " << e.message << "\n" << "Try '" << kProgram << " --help' for the options.\n";
    return 2;
  } catch (const InputError& e) {
    err << kProgram << ": " << e.message << "\n";
    return 1;
  }
}

}  // namespace tw
