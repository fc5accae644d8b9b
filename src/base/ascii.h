#pragma once
// Character tests and case changes for the ASCII letters only. Word lists, racks, cell codes and
// settings are single-byte texts: <cctype> would depend on the locale and is undefined for the
// negative chars that bytes above 127 become.

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

constexpr bool IsAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool IsAsciiLower(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool IsAsciiLetter(char c) { return IsAsciiUpper(c) || IsAsciiLower(c); }
constexpr bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

constexpr char AsciiLower(char c) { return IsAsciiUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char AsciiUpper(char c) { return IsAsciiLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }

inline std::string AsciiLower(std::string text) {
  for (char& c : text) c = AsciiLower(c);
  return text;
}

// The decimal value of the text's leading digits, as the program's files and settings store
// numbers: "7,7" gives 7, "12ab" 12, and text without a leading digit 0. It stops growing at
// 100000000, long before it could overflow, which no value the program reads comes near.
constexpr int LeadingDecimal(std::string_view text) {
  int value = 0;
  for (char c : text) {
    if (!IsAsciiDigit(c)) break;
    if (value < 100000000) value = value * 10 + (c - '0');
  }
  return value;
}

// The leading digits as an id that needs the whole unsigned 64-bit range (a window handle): 0
// without a leading digit, and 0 (no id) when the digits do not fit.
constexpr uint64_t LeadingId(std::string_view text) {
  uint64_t value = 0;
  for (char c : text) {
    if (!IsAsciiDigit(c)) break;
    const auto digit = static_cast<uint64_t>(c - '0');
    if (value > (UINT64_MAX - digit) / 10) return 0;
    value = value * 10 + digit;
  }
  return value;
}

// A whole text as a decimal number with a point, whatever the locale: strtod and printf follow
// the user's (set by Qt), where "-2.717" is no number and 2.717 is written "2,717". A leading
// '+' is allowed, as strtod allows it; nothing else may come before or after the number.
inline std::optional<double> ParseDecimal(std::string_view text) {
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
  double value = 0.0;
  const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || status != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// `value` with `decimals` digits after a point, whatever the locale.
inline std::string DecimalText(double value, int decimals) {
  char text[64];
  const auto [end, status] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  return status == std::errc() ? std::string(text, end) : std::string("nan");
}

}  // namespace tw
