#include "solver/result_text.h"

#include <algorithm>

namespace tw {
namespace {
std::string Lowercase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return text;
}
}  // namespace

std::string WordColumnText(const CBoardCombination& play) {
  std::string text(play.Word());
  std::string blanks;
  for (char c : play.Word())
    if (IsBlankCell(c)) blanks += c;
  if (!blanks.empty()) text += " (" + blanks + ")";
  return Lowercase(std::move(text));
}

std::string SubwordColumnText(const CBoardCombination& play) { return Lowercase(play.crossText); }

}  // namespace tw
