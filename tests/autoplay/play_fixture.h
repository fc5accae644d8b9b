#pragma once
// A main window for move entry and auto play tests: it keeps the auto-play flag the way the real
// window does (the button's press takes effect when the events are pumped), a result list of
// plays with a selection, and a log of the status texts and commands.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "autoplay/play_window.h"
#include "input_log.h"
#include "platform/recorded/recorded_desktop.h"
#include "recognition/template_library.h"

namespace tw::test {

inline std::unique_ptr<RecordedDesktop> LoadScreen(const std::string& name) {
  std::string error;
  auto desktop = RecordedDesktop::Load(std::filesystem::path(TW_TEST_DATA) / "screens" / (name + ".json"), &error);
  EXPECT_NE(desktop, nullptr) << error;
  return desktop;
}

inline const TemplateLibrary& Templates() {
  static const TemplateLibrary templates(TW_SOURCE_DIR "/resources/templates");
  return templates;
}

// The practice page's window in every recording.
inline constexpr WindowId kPage = 2097154;

// A play as the search would give it: `pattern` has a space where a new tile goes, `word` the
// letters (a capital for a blank).
inline Play MakePlay(int row, int column, Direction direction, const std::string& pattern,
                     const std::string& word) {
  Play play;
  play.row = row;
  play.column = column;
  play.direction = direction;
  play.length = static_cast<int>(word.size());
  std::copy(pattern.begin(), pattern.end(), play.pattern.begin());
  std::copy(word.begin(), word.end(), play.word.begin());
  return play;
}

class FakePlayWindow : public PlayWindow {
 public:
  explicit FakePlayWindow(WindowId game) : game_(game) {}

  bool AutoPlayOn() const override { return autoPlay_; }
  void PressAutoPlay() override {
    ++autoPlayPresses;
    pendingToggles_ += 1;
  }
  void ShowStatus(const std::string& text) override { statuses.push_back(text); }
  // Handles the button's posted toggles as the window does: switched off, it shows the idle text.
  void PumpEvents() override {
    for (; pendingToggles_ > 0; --pendingToggles_) {
      autoPlay_ = !autoPlay_;
      if (!autoPlay_) statuses.push_back("Monitoring game...");
    }
    if (onPump) onPump();
  }
  WindowId CurrentGameWindow() const override { return game_; }
  const tw::Play* SelectedPlay() const override {
    return selected_ >= 0 && selected_ < static_cast<int>(plays.size()) ? &plays[selected_] : nullptr;
  }
  bool SelectNextPlay() override {
    if (selected_ + 1 >= static_cast<int>(plays.size())) return false;
    ++selected_;
    return true;
  }
  void FinishSelectedPlay() override {
    finished.push_back(selected_);
    selected_ = -1;
  }
  void RaiseAboveGame() override { ++raises; }
  bool Scan() override {
    commands.push_back("scan");
    if (onScan) onScan();
    return scanReads;
  }
  void Solve() override { commands.push_back("solve"); }
  void Play() override { commands.push_back("play"); }
  void PlayMade(const tw::Play& play) override { made.emplace_back(play.Word()); }
  void PlayRefused(const tw::Play& play) override { refused.emplace_back(play.Word()); }
  void AutoPlayStopped(const std::string& reason) override { stopReasons.push_back(reason); }

  void SetAutoPlay(bool on) { autoPlay_ = on; }
  void Select(int row) { selected_ = row; }
  int Selected() const { return selected_; }

  std::vector<tw::Play> plays;
  std::vector<std::string> statuses;
  std::vector<std::string> commands;
  std::vector<int> finished;
  // What the auto-play log would keep: the words sent and refused, and why auto play stopped.
  std::vector<std::string> made;
  std::vector<std::string> refused;
  std::vector<std::string> stopReasons;
  int autoPlayPresses = 0;
  int raises = 0;
  std::function<void()> onPump;
  std::function<void()> onScan;
  // What Scan answers: whether it read the board and the rack.
  bool scanReads = true;

 private:
  WindowId game_;
  bool autoPlay_ = false;
  int pendingToggles_ = 0;
  int selected_ = -1;
};

}  // namespace tw::test
