/*
 * Runs the tilewright-selfplay command. It parses the options and loads the word list, then either
 * plays one match between two named players and prints its summary, or runs rounds of self-play
 * that learn leave values and saves them. RunSelfPlayCommand wraps everything in
 * cli::RunReportingErrors, so the UsageError and InputError thrown here end up as its message and
 * exit status. Learn plays every round with one strategy on both seats: score in the first round,
 * and after that an EquityStrategy built on the values the round before fitted. Each new fit also
 * takes those values as its previous ones.
 */
#include "selfplay_cli.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "base/paths.h"
#include "command_line.h"
#include "dictionary/word_list.h"
#include "match.h"

namespace tw {
namespace {

constexpr const char* kProgram = "tilewright-selfplay";
// The upper bound for --seeds; each seed is two games.
constexpr int kMostSeeds = 1000000;

struct Options {
  std::string dictionary;
  std::string leaves;
  // The players by seat, each "equity" or "score".
  std::array<std::string, 2> players{"equity", "score"};
  int seeds = 500;
  uint64_t seed = 1;
  int threads = 1;
  // When set, Run learns leave values into this file instead of playing a match.
  std::optional<std::string> learn;
  int rounds = 3;
  bool quiet = false;
};

// Returns no options when cli::Parse yields none, and RunSelfPlayCommand then ends with status 0.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, const std::string& defaultDictionary,
                                    const std::string& defaultLeaves, std::ostream& out) {
  cxxopts::Options spec(kProgram,
                        "Plays whole games between two players with the program's own search, each seed twice with "
                        "the seats swapped, and sums up how the first did; or learns leave values from such games.");
  spec.add_options()
      ("dict", "word list file (default: dictionary.dat beside the program)", cxxopts::value<std::string>(), "FILE")
      ("leaves", "leave values (default: leave-values.txt beside the program)", cxxopts::value<std::string>(), "FILE")
      ("first", "the first player: equity or score (default equity)", cxxopts::value<std::string>(), "PLAYER")
      ("second", "the second player: equity or score (default score)", cxxopts::value<std::string>(), "PLAYER")
      ("seeds", "seeds to play, two games each (default 500)", cxxopts::value<std::string>(), "N")
      ("seed", "the first seed (default 1); seeds follow on from it", cxxopts::value<std::string>(), "N")
      ("threads", "games played at once (default: one per core)", cxxopts::value<std::string>(), "N")
      ("learn-leaves", "learn leave values and write them to FILE: a round of games by score, then rounds by "
                       "the values last learned", cxxopts::value<std::string>(), "FILE")
      ("rounds", "rounds of games for --learn-leaves (default 3)", cxxopts::value<std::string>(), "N")
      ("quiet", "no progress bar")
      ("h,help", "show this help");

  const std::optional<cxxopts::ParseResult> parsed = cli::Parse(spec, args, out);
  if (!parsed) return std::nullopt;
  Options options;
  options.dictionary = parsed->count("dict") ? (*parsed)["dict"].as<std::string>() : defaultDictionary;
  options.leaves = parsed->count("leaves") ? (*parsed)["leaves"].as<std::string>() : defaultLeaves;
  for (int seat = 0; seat < 2; ++seat) {
    const char* name = seat == 0 ? "first" : "second";
    if (!parsed->count(name)) continue;
    options.players[seat] = (*parsed)[name].as<std::string>();
    // Only the exact names "equity" and "score" are accepted; anything else is a usage error.
    if (options.players[seat] != "equity" && options.players[seat] != "score")
      throw cli::UsageError{std::string("--") + name + " must be equity or score, not \"" + options.players[seat] + "\""};
  }
  // Two million games take hours on two cores; more would only fill the memory before the first.
  if (parsed->count("seeds")) options.seeds = cli::WholeNumber(*parsed, "seeds", 1, kMostSeeds);
  // The first seed has a lower bound of 0 and no upper bound.
  if (parsed->count("seed")) options.seed = static_cast<uint64_t>(cli::WholeNumber(*parsed, "seed", 0));
  options.threads = parsed->count("threads") ? cli::WholeNumber(*parsed, "threads", 1, 256)
                                             : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  if (parsed->count("learn-leaves")) options.learn = (*parsed)["learn-leaves"].as<std::string>();
  if (parsed->count("rounds")) options.rounds = cli::WholeNumber(*parsed, "rounds", 1, 100);
  options.quiet = parsed->count("quiet") > 0;
  return options;
}

// A bar on standard error, redrawn in place, and ended with a new line when all is done.
std::function<void(int, int)> ProgressBar(std::ostream& err, std::string label) {
  // Shared so that every copy of the returned function sees the same last count; starting at -1
  // makes the first call always draw.
  auto last = std::make_shared<int>(-1);
  return [&err, label = std::move(label), last](int done, int total) {
    constexpr int kWidth = 40;
    // For example, 150 of 1000 games fills 150 * 40 / 1000 = 6 of the 40 cells; a total of 0 draws
    // a full bar.
    const int filled = total ? done * kWidth / total : kWidth;
    // PlayMatch can report the same count twice, the last time with total after its loop, so a
    // repeat is skipped and the closing new line is written once.
    if (done == *last) return;
    *last = done;
    err << '\r' << label << " [" << std::string(filled, '#') << std::string(kWidth - filled, '-') << "] " << done
        << '/' << total << " games" << (done == total ? "\n" : "") << std::flush;
  };
}

std::string Fixed(double value, int decimals) {
  char text[64];
  // "%.*f" takes the number of decimals from the argument list.
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

void PrintSummary(const MatchSummary& summary, const std::array<std::string, 2>& players, int threads,
                  std::ostream& out) {
  const auto [low, high] = summary.WinInterval();
  // Held as a double so the means below divide without integer truncation.
  const double games = summary.games;
  // Games come in pairs per seed, so half the games is the number of seeds.
  out << "games: " << summary.games << " (" << summary.games / 2 << " seeds, each with the seats swapped), "
      << players[0] << " against " << players[1] << "\n";
  out << "wins of " << players[0] << ": " << Fixed(summary.firstWins, 1) << ", " << Fixed(100 * summary.WinRate(), 1)
      << " % (95 % interval " << Fixed(100 * low, 1) << " % to " << Fixed(100 * high, 1) << " %; a draw counts half)\n";
  out << "mean spread: " << (summary.spread >= 0 ? "+" : "") << Fixed(summary.spread / games, 1) << " (" << players[0]
      << " less " << players[1] << ")\n";
  out << "mean score: " << players[0] << " " << Fixed(summary.points[0] / games, 1) << ", " << players[1] << " "
      << Fixed(summary.points[1] / games, 1) << "\n";
  out << "bingos a game: " << players[0] << " " << Fixed(summary.bingos[0] / games, 2) << ", " << players[1] << " "
      << Fixed(summary.bingos[1] / games, 2) << "\n";
  out << "games a second: " << Fixed(games / summary.seconds, 1) << " (" << threads << " threads, "
      << Fixed(summary.seconds, 1) << " s)\n";
}

// Fills `words` from `path` and returns it; a file that cannot be read, or that holds no word
// list, throws an InputError.
WordList& LoadWords(const std::string& path, WordList& words) {
  std::string error;
  if (!words.LoadFrom(path, &error)) throw cli::InputError{"cannot read the word list: " + error};
  if (!words.HoldsWordList()) throw cli::InputError{path + " holds no word list"};
  return words;
}

int Learn(const Options& options, const WordList& words, std::ostream& out, std::ostream& err) {
  // Said before the games rather than after them: a folder the values cannot go into.
  const std::filesystem::path file = PathFromUtf8(*options.learn);
  // A bare file name is saved into the current folder.
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  std::error_code ec;
  // The error_code form reports a missing or unreadable folder as not a folder instead of
  // throwing.
  if (!std::filesystem::is_directory(folder, ec))
    throw cli::InputError{"cannot save the leave values into " + PathToUtf8(folder) + ": no such folder"};
#ifndef _WIN32
  // Checks write permission up front so that a folder that cannot be written to fails before hours
  // of games; strerror(errno) gives the reason.
  if (access(folder.c_str(), W_OK) != 0)
    throw cli::InputError{"cannot save the leave values into " + PathToUtf8(folder) + ": " + std::strerror(errno)};
#endif
  const auto start = std::chrono::steady_clock::now();
  ScoreStrategy score;
  std::optional<LeaveValues> values;
  int games = 0;
  for (int round = 0; round < options.rounds; ++round) {
    std::optional<EquityStrategy> equity;
    if (values) equity.emplace(*values);
    // The first round has no values yet, so it plays by score.
    const Strategy& player = values ? static_cast<const Strategy&>(*equity) : score;
    MatchPlan plan;
    // Each round its own seeds, so that no round learns from the bags of another.
    plan.firstSeed = options.seed + static_cast<uint64_t>(round) * options.seeds;
    plan.seeds = options.seeds;
    plan.threads = options.threads;
    plan.keepLeaves = true;
    if (!options.quiet)
      plan.progress = ProgressBar(err, "round " + std::to_string(round + 1) + " of " + std::to_string(options.rounds) +
                                           (values ? ", by equity" : ", by score"));
    // Both seats play the same strategy, so only the collected leaves matter here, not who won.
    const MatchSummary summary = PlayMatch(words, player, player, plan);
    games += summary.games;
    // The new fit replaces the values, using the old ones as previous, and is tagged with the word
    // list's digest; the arguments are evaluated before emplace replaces the old values.
    values.emplace(words.WordsDigest(), FitLeaves(summary.leaves, values ? &*values : nullptr));
    // A few sample leaves show how the learned values move from round to round.
    out << "round " << round + 1 << ": " << summary.games << " games, " << summary.leaves.size()
        << " leaves; blank " << Fixed(values->Value("?"), 1) << ", s " << Fixed(values->Value("s"), 1) << ", q "
        << Fixed(values->Value("q"), 1) << ", qu " << Fixed(values->Value("qu"), 1) << ", aeiouu "
        << Fixed(values->Value("aeiouu"), 1) << "\n";
  }
  std::string error;
  // rounds is at least 1, so values is always set by this point.
  if (!values->Save(*options.learn, &error)) throw cli::InputError{"cannot save the leave values: " + error};
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  out << "learned from " << games << " games in " << Fixed(seconds, 0) << " s; written to " << *options.learn << "\n";
  return 0;
}

int Run(const Options& options, std::ostream& out, std::ostream& err) {
  WordList words;
  LoadWords(options.dictionary, words);
  if (options.learn) return Learn(options, words, out, err);

  // Leave values are read only when a player plays by equity, and they must have been learned with
  // this same word list.
  std::optional<LeaveValues> values;
  if (options.players[0] == "equity" || options.players[1] == "equity") {
    values.emplace();
    std::string error;
    if (!values->Load(options.leaves, &error)) throw cli::InputError{"cannot read the leave values: " + error};
    if (!values->FitsList(words))
      throw cli::InputError{options.leaves + " was learned with another word list than " + options.dictionary +
                       "; learn values for this one with --learn-leaves"};
  }
  ScoreStrategy score;
  std::optional<EquityStrategy> equity;
  if (values) equity.emplace(*values);
  const auto player = [&](const std::string& name) -> const Strategy& {
    // equity is set whenever either name is "equity", since the values were loaded above in that
    // case.
    if (name == "equity") return *equity;
    return score;
  };
  MatchPlan plan;
  plan.firstSeed = options.seed;
  plan.seeds = options.seeds;
  plan.threads = options.threads;
  // With --quiet the plan has no progress callback, and PlayMatch skips the reports.
  if (!options.quiet) plan.progress = ProgressBar(err, kProgram);
  // Strategy 0 is the first player, so the summary's wins, spread and interval are the first
  // player's.
  const MatchSummary summary = PlayMatch(words, player(options.players[0]), player(options.players[1]), plan);
  PrintSummary(summary, options.players, options.threads, out);
  return 0;
}

}  // namespace

int RunSelfPlayCommand(const std::vector<std::string>& args, const std::string& defaultDictionary,
                       const std::string& defaultLeaves, std::ostream& out, std::ostream& err) {
  return cli::RunReportingErrors(kProgram, err, [&] {
    const std::optional<Options> options = ParseOptions(args, defaultDictionary, defaultLeaves, out);
    // When no options were parsed, nothing is run and the status is 0.
    return options ? Run(*options, out, err) : 0;
  });
}

}  // namespace tw
