/*
 * Copies settings from the machine's registry key into the user's, once: the user's key is checked
 * first, then each machine view is read until one yields REG_SZ values, which are written into a
 * newly created user key. Key closes its handle when it leaves scope, so every early return
 * releases what was opened.
 */
#include "platform/win32/registry_settings.h"

#include <string>
#include <vector>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace tw {
namespace {

// Owns one HKEY; copying is deleted so the handle is closed exactly once.
class Key {
 public:
  Key() = default;
  ~Key() {
    if (handle_ != nullptr) RegCloseKey(handle_);
  }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  HKEY* Out() { return &handle_; }
  HKEY Get() const { return handle_; }

 private:
  HKEY handle_ = nullptr;
};

struct Value {
  // Points into the caller's `names`, which must outlive the Value.
  const wchar_t* name;
  std::vector<BYTE> data;
};

// The values among `names` that `key` holds as REG_SZ, with their bytes as stored (a terminating
// zero or none).
std::vector<Value> StringValues(HKEY key, std::span<const wchar_t* const> names) {
  std::vector<Value> values;
  for (const wchar_t* name : names) {
    DWORD type = 0;
    DWORD size = 0;
    // A null buffer asks only for type and size; values of other types are skipped.
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ) continue;
    Value value{name, std::vector<BYTE>(size)};
    if (RegQueryValueExW(key, name, nullptr, &type, value.data.data(), &size) != ERROR_SUCCESS || type != REG_SZ)
      continue;
    // The second read may return fewer bytes than first reported, so the size is trimmed.
    value.data.resize(size);
    values.push_back(std::move(value));
  }
  return values;
}

}  // namespace

int AdoptMachineSettings(const wchar_t* key, std::span<const wchar_t* const> names) {
  {
    Key user;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_QUERY_VALUE, user.Out()) == ERROR_SUCCESS) {
      for (const wchar_t* name : names) {
        // Any one name present, of any type, counts as the user's own settings.
        if (RegQueryValueExW(user.Get(), name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS) return 0;
      }
    }
  }
  std::vector<Value> values;
  for (const REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
    Key machine;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_QUERY_VALUE | view, machine.Out()) != ERROR_SUCCESS) continue;
    values = StringValues(machine.Get(), names);
    // The first view with values is used alone; the two views are never merged.
    if (!values.empty()) break;
  }
  if (values.empty()) return 0;

  Key user;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, user.Out(),
                      nullptr) != ERROR_SUCCESS) {
    return 0;
  }
  int copied = 0;
  for (const Value& value : values) {
    // Failed writes are not counted, so the result may be below values.size().
    if (RegSetValueExW(user.Get(), value.name, 0, REG_SZ, value.data.data(), static_cast<DWORD>(value.data.size())) ==
        ERROR_SUCCESS) {
      ++copied;
    }
  }
  return copied;
}

}  // namespace tw
