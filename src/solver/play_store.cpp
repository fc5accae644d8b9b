#include "solver/play_store.h"

#include <algorithm>
#include <memory>

#include "solver/accepted_plays.h"
#include "solver/anchor_search.h"
#include "solver/placement_search.h"

namespace tw {

namespace {
// Enough for the longest cross-word text a play can form: seven cross words of 15 letters, each
// with 15 blanks listed, and the separators. Reserved once per slot so adding never allocates.
constexpr std::size_t kCrossTextReserve = 7 * (15 + 2 + 15 + 1) + 6 * 3;
}  // namespace

void AppendCrossWordText(std::string& crossText, std::string_view crossWord) {
  if (!crossText.empty()) crossText += " + ";
  crossText += crossWord;
  bool anyBlank = false;
  for (char c : crossWord) {
    if (!IsBlankCell(c)) continue;
    crossText += anyBlank ? "" : " (";
    crossText += c;
    anyBlank = true;
  }
  if (anyBlank) crossText += ')';
}

PlayStore::PlayStore(const WordList& dictionary)
    : dictionary_(dictionary), slots_(kCapacity), values_(kLeaves, INT_MAX), tournament_(2 * kLeaves) {
  for (Play& slot : slots_) slot.crossText.reserve(kCrossTextReserve);
}

void PlayStore::Clear() {
  found_ = 0;
  stored_ = 0;
  worst_ = -1;
}

void PlayStore::BuildTournament() {
  for (int slot = 0; slot < kLeaves; ++slot) tournament_[kLeaves + slot] = slot;
  for (int node = kLeaves - 1; node >= 1; --node)
    tournament_[node] = Loser(tournament_[2 * node], tournament_[2 * node + 1]);
}

void PlayStore::Replay(int slot) {
  for (int node = (kLeaves + slot) / 2; node >= 1; node /= 2)
    tournament_[node] = Loser(tournament_[2 * node], tournament_[2 * node + 1]);
}

void PlayStore::Search(const BoardGrid& board, std::string_view rack, const SearchCallbacks& callbacks,
                       SearchMethod method, AcceptedPlays* every) {
  Clear();
  if (every) every->Clear();
  // A cell's code is matched with word letters as one char, but whether a play touches a tile is
  // told by the whole code. For a code outside a byte the two disagree (a cross word through it
  // can be listed though the tile does not count as touching), a case the anchor search does not
  // follow. No board the program makes holds such a code; one is left to the reference.
  const bool bytes =
      std::all_of(board.begin(), board.end(), [](int32_t code) { return code >= -128 && code <= 255; });
  if (method == SearchMethod::Anchor && bytes) {
    // Every play found is built from the search's own copy of the board, after it.
    auto search = std::make_shared<AnchorSearch>(board, rack, dictionary_, callbacks);
    search->Run(*this, every);
    if (every) every->Finish(std::move(search));
  } else {
    SearchCallbacks each = callbacks;
    if (every)
      each.accepted = [&callbacks, every](const Play& play) {
        every->Add(play);
        if (callbacks.accepted) callbacks.accepted(play);
      };
    PlacementSearch(board, rack, dictionary_, each).Run(*this);
    if (every) every->Finish(nullptr);
  }
}

}  // namespace tw
