// The settings' move from the machine's registry key to the user's, on wine's registry (where,
// unlike on Windows, this process may write HKEY_LOCAL_MACHINE, so the tests can lay out what an
// older set-up left there). Each test works on a key of its own and removes it afterwards.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/win32/registry_settings.h"

#include <windows.h>

namespace tw {
namespace {

// A registry value: its type, and its bytes as stored. Compared by type and text: a REG_SZ value
// written without its terminating zero (as the original program wrote them) reads back with one
// added under wine, and the copy keeps what it read.
struct Stored {
  DWORD type;
  std::vector<BYTE> bytes;
  std::wstring Text() const {
    std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * sizeof(wchar_t));
    while (!text.empty() && text.back() == L'\0') text.pop_back();
    return text;
  }
  friend bool operator==(const Stored& a, const Stored& b) {
    return a.type == b.type && (a.type == REG_SZ ? a.Text() == b.Text() : a.bytes == b.bytes);
  }
  friend std::ostream& operator<<(std::ostream& out, const Stored& s) {
    out << "type " << s.type << " \"";
    for (const wchar_t c : s.Text()) out << (c < 0x80 ? static_cast<char>(c) : '?');
    return out << '"';
  }
};

// REG_SZ bytes of `text`, with the terminating zero or without it.
Stored Sz(const std::wstring& text, bool terminated = true) {
  const auto* begin = reinterpret_cast<const BYTE*>(text.c_str());
  return {REG_SZ, std::vector<BYTE>(begin, begin + (text.size() + (terminated ? 1 : 0)) * sizeof(wchar_t))};
}

class AdoptMachineSettingsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) RegDeleteKeyExW(HKEY_LOCAL_MACHINE, key_.c_str(), view, 0);
    RegDeleteKeyW(HKEY_CURRENT_USER, key_.c_str());
  }

  void Put(HKEY root, REGSAM view, const std::map<std::wstring, Stored>& values) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(root, key_.c_str(), 0, nullptr, 0, KEY_SET_VALUE | view, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    for (const auto& [name, value] : values) {
      ASSERT_EQ(RegSetValueExW(key, name.c_str(), 0, value.type, value.bytes.data(), static_cast<DWORD>(value.bytes.size())),
                ERROR_SUCCESS);
    }
    RegCloseKey(key);
  }

  // The user's values, by name; empty when the key does not exist.
  std::map<std::wstring, Stored> User() {
    std::map<std::wstring, Stored> values;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key_.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return values;
    for (const wchar_t* name : kSettingsValueNames) {
      DWORD type = 0, size = 0;
      if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) continue;
      Stored value{type, std::vector<BYTE>(size)};
      RegQueryValueExW(key, name, nullptr, &type, value.bytes.data(), &size);
      values[name] = value;
    }
    RegCloseKey(key);
    return values;
  }

  bool UserKeyExists() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key_.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
  }

  int Adopt() { return AdoptMachineSettings(key_.c_str(), kSettingsValueNames); }

  const std::wstring key_ = L"Software\\Tilewright Tests\\Settings " + std::to_wstring(GetCurrentProcessId());
};

const std::map<std::wstring, Stored> kOldSetUp = {
    {L"WaveSource", Sz(L"C:\\Sounds\\start.wav", false)},
    {L"DictionarySource", Sz(L"C:\\Words\\mine.dic", false)},
    {L"AlwaysOnTop", Sz(L"0", false)},
    {L"AlwaysPlayAgain", Sz(L"1", false)},
    {L"PlaySoundOnStartup2", Sz(L"1", false)},
    {L"ClickDelay", Sz(L"2000", false)},
};

TEST_F(AdoptMachineSettingsTest, AUserWithoutValuesTakesTheMachinesOnce) {
  Put(HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY, kOldSetUp);
  EXPECT_EQ(Adopt(), 6);
  EXPECT_EQ(User(), kOldSetUp);
  // Now the user has values of their own: a later change under the machine's key is not taken.
  Put(HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY, {{L"ClickDelay", Sz(L"100")}});
  EXPECT_EQ(Adopt(), 0);
  EXPECT_EQ(User(), kOldSetUp);
}

TEST_F(AdoptMachineSettingsTest, AUserWithAnyValueOfTheirOwnKeepsTheirs) {
  Put(HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY, kOldSetUp);
  Put(HKEY_CURRENT_USER, 0, {{L"ClickDelay", Sz(L"300")}});
  EXPECT_EQ(Adopt(), 0);
  EXPECT_EQ(User(), (std::map<std::wstring, Stored>{{L"ClickDelay", Sz(L"300")}}));
}

TEST_F(AdoptMachineSettingsTest, OnlyStringValuesOfTheSettingsAreTaken) {
  const DWORD number = 7;
  const auto* bytes = reinterpret_cast<const BYTE*>(&number);
  Put(HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY,
      {{L"ClickDelay", Stored{REG_DWORD, std::vector<BYTE>(bytes, bytes + sizeof number)}},
       {L"AlwaysOnTop", Sz(L"1")},
       {L"SomethingElse", Sz(L"x")}});
  EXPECT_EQ(Adopt(), 1);
  EXPECT_EQ(User(), (std::map<std::wstring, Stored>{{L"AlwaysOnTop", Sz(L"1")}}));
}

TEST_F(AdoptMachineSettingsTest, NothingUnderTheMachinesKeyLeavesTheUserWithoutAKey) {
  EXPECT_EQ(Adopt(), 0);
  EXPECT_FALSE(UserKeyExists());
}

TEST_F(AdoptMachineSettingsTest, TheValuesA32BitProgramLeftAreFoundInTheirOwnView) {
  Put(HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, {{L"DictionarySource", Sz(L"D:\\old.dic", false)}});
  EXPECT_EQ(Adopt(), 1);
  EXPECT_EQ(User(), (std::map<std::wstring, Stored>{{L"DictionarySource", Sz(L"D:\\old.dic", false)}}));
}

}  // namespace
}  // namespace tw
