// tilewright-glyphs: builds the recogniser's glyph table from pictures of the game.
//
//   tilewright-glyphs --out resources/glyph_table.txt tests/data/screens/*.txt
//
// Each SAMPLE is a screen sample text (screen_sample.h) naming its picture and what the board and
// rack show; every named tile is cut out as the readers cut it. Samples without an anchor have it
// found from the board frame's corner template. The table is written only when every character
// has an entry and every glyph reads back as itself; the figures go to standard output.

#include <cxxopts.hpp>

#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "glyph_builder.h"
#include "base/paths.h"
#include "base/top_level.h"
#include "model/text_file.h"
#include "platform/recorded/recorded_desktop.h"
#include "recognition/template_library.h"

namespace {

constexpr tw::TemplateId kBoardCornerTemplate = tw::TemplateId::BoardCorner;
constexpr tw::Point kBoardCornerToAnchor = {670, 582};

// The anchor as the game-area search finds it from the board frame's corner.
bool FindAnchor(const tw::Image& window, const std::filesystem::path& templates, tw::Point& anchor) {
  tw::RecordedDesktop desktop;
  tw::TemplateLibrary library(templates);
  tw::ImageMatcher matcher(desktop, library);
  matcher.SetAreaCapture(window);
  const std::optional<tw::Point> hit = matcher.FindTemplateLoose(
      2, kBoardCornerTemplate, tw::RectFromExtent(0, 0, window.Width(), window.Height()), 25, 5);
  if (!hit) return false;
  anchor = {hit->x + kBoardCornerToAnchor.x, hit->y + kBoardCornerToAnchor.y};
  return true;
}

int RunProgram(int argc, char** argv) {
  cxxopts::Options options("tilewright-glyphs", "Builds the glyph table from screen samples of the game.");
  options.add_options()                                                                        //
      ("out", "the table file to write", cxxopts::value<std::string>(), "FILE")                //
      ("templates", "folder of template pictures, for samples without an anchor",
       cxxopts::value<std::string>(), "DIR")                                                   //
      ("samples", "screen sample texts", cxxopts::value<std::vector<std::string>>(), "SAMPLE")  //
      ("h,help", "show this help");
  options.parse_positional({"samples"});
  options.positional_help("SAMPLE...");

  std::string out;
  std::vector<std::string> samplePaths;
  std::filesystem::path templates = tw::TemplateLibrary::DefaultFolder();
  try {
    const auto args = options.parse(argc, argv);
    if (args.count("help")) {
      std::puts(options.help().c_str());
      return 0;
    }
    if (!args.count("out")) throw std::invalid_argument("no --out FILE given");
    if (!args.count("samples")) throw std::invalid_argument("no SAMPLE given");
    out = args["out"].as<std::string>();
    samplePaths = args["samples"].as<std::vector<std::string>>();
    if (args.count("templates")) templates = tw::PathFromUtf8(args["templates"].as<std::string>());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tilewright-glyphs: %s\n%s\n", e.what(), options.help().c_str());
    return 2;
  }

  tw::GlyphTableBuilder builder;
  std::vector<std::string> problems;
  for (const std::string& path : samplePaths) {
    std::string error;
    tw::ScreenSample sample;
    tw::Image picture;
    if (!tw::ReadScreenSample(tw::PathFromUtf8(path), sample, &error) || !tw::ReadPng(sample.picture, picture, &error)) {
      std::fprintf(stderr, "tilewright-glyphs: %s\n", error.c_str());
      return 1;
    }
    const tw::Image window = picture.Copy({sample.origin.x, sample.origin.y, picture.Width() - 1, picture.Height() - 1});
    tw::Point anchor;
    if (sample.anchor) {
      anchor = *sample.anchor;
    } else if (!FindAnchor(window, templates, anchor)) {
      std::fprintf(stderr, "tilewright-glyphs: %s: no anchor given and no board found in the picture\n", path.c_str());
      return 1;
    }
    builder.AddSample(window, anchor, sample, path, problems);
  }

  std::string report;
  const std::vector<std::string> checks = builder.Check(report);
  problems.insert(problems.end(), checks.begin(), checks.end());
  std::fputs(report.c_str(), stdout);
  for (const std::string& problem : problems) std::fprintf(stderr, "tilewright-glyphs: %s\n", problem.c_str());
  if (!problems.empty()) {
    std::fprintf(stderr, "tilewright-glyphs: %zu problems; %s left as it was\n", problems.size(), out.c_str());
    return 1;
  }
  std::string error;
  if (!tw::ReplaceFileContents(tw::PathFromUtf8(out), tw::FormatGlyphTable(builder.Sections()), &error)) {
    std::fprintf(stderr, "tilewright-glyphs: %s\n", error.c_str());
    return 1;
  }
  std::printf("wrote %s\n", out.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return tw::RunReportingExceptions("tilewright-glyphs", [&] { return RunProgram(argc, argv); });
}
