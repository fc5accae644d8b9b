#pragma once
// The program's template pictures, by numeric id. Each is a PNG named "<id>.png" in the
// resource folder (by default "templates" beside the program); a picture is read on first use
// and kept. An id with no readable picture has none, and a search for it finds nothing.

#include <filesystem>
#include <map>
#include <optional>
#include <utility>

#include "platform/image.h"

namespace tw {

// The game's template pictures, named for what they show. The number is the picture's file name
// and stays as it is; a button's "Hover" picture is its lit shade, under the mouse.
enum class TemplateId : int {
  PlusIcon = 157,  // the board screen's "add friend" icon
  ContinueButton = 167,
  ContinueButtonHover = 168,
  ClassicButton = 169,
  ClassicButtonHover = 170,
  PlayButton = 171,
  PlayButtonHover = 172,
  RecallButton = 173,
  RecallButtonHover = 174,
  GameOverClock = 215,
  RematchButton = 216,
  RematchButtonHover = 217,
  CloseButton = 218,
  CloseButtonHover = 219,
  LobbyCorner = 220,
  NextButton = 221,
  NextButtonHover = 222,
  AdvertClose = 223,
  AdvertCloseLit = 224,
  ListButton = 225,
  ListButtonHover = 226,
  TableChoiceCorner = 227,
  BoardCorner = 228,
  CollectAllButton = 981,  // the wide bar of the reward screen
  BrilliantGem = 982,
  EmeraldGem = 983,
  AlertBadge = 985,
  StillHereButtonHover = 986,
  StillHereButton = 987,
  HomeIcon = 988,
  RoundGem = 989,
  DropGem = 990,
  CollectButton = 991,
  CollectButtonHover = 992,
};

class TemplateLibrary {
 public:
  explicit TemplateLibrary(std::filesystem::path folder = DefaultFolder());

  // "templates" beside the running program.
  static std::filesystem::path DefaultFolder();

  // The picture of `id`, or nullptr. The pointer stays valid while this object lives.
  const Image* Find(int id) const;
  const Image* Find(TemplateId id) const { return Find(static_cast<int>(id)); }

  // Puts a picture in place of the file's (tests, benchmarks, pictures made at run time).
  void Add(int id, Image picture);
  void Add(TemplateId id, Image picture) { Add(static_cast<int>(id), std::move(picture)); }

 private:
  std::filesystem::path folder_;
  mutable std::map<int, std::optional<Image>> cache_;
};

}  // namespace tw
