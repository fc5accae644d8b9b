#pragma once
// The program's settings in the Windows registry: the key "Software\Tessarix Scanner" with six
// REG_SZ values. They live under HKEY_CURRENT_USER, which every user may write; older set-ups kept
// them under HKEY_LOCAL_MACHINE, which only an administrator may write on current Windows. A user
// who has no values of their own takes over those, once.

#include <span>

namespace tw {

inline constexpr const wchar_t* kSettingsKey = L"Software\\Tessarix Scanner";
inline constexpr const wchar_t* kSettingsValueNames[] = {L"WaveSource",      L"DictionarySource",
                                                         L"AlwaysOnTop",     L"AlwaysPlayAgain",
                                                         L"PlaySoundOnStartup2", L"ClickDelay"};

// When the user's key (HKEY_CURRENT_USER\`key`) holds none of `names`, copies those of them that
// the machine's key (HKEY_LOCAL_MACHINE\`key`) holds as REG_SZ into the user's key, which it
// creates, as they read. The machine's key is read as 32-bit programs see it first (on 64-bit
// Windows their values land apart from the 64-bit programs'), then as 64-bit programs do; the
// first view that has any of the values gives them all. Returns how many values were copied: 0
// when the user has values of their own, when the machine has none, or when the user's key
// cannot be written.
int AdoptMachineSettings(const wchar_t* key, std::span<const wchar_t* const> names);

}  // namespace tw
