#pragma once
// What the fuzz targets share: a scratch folder of the process's own for the files a target
// writes and reads back, and the check that turns a broken invariant into a crash, which is what
// libFuzzer and the replay driver report.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

// Aborts, naming the invariant, when `condition` is false. Only for what must hold for every
// input: a fuzzer that stops on a check that may fail by design finds nothing else.
#define TW_FUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : ::tw::fuzz::InvariantBroken(#condition, __FILE__, __LINE__))

namespace tw::fuzz {

[[noreturn]] inline void InvariantBroken(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, what);
  std::abort();
}

inline std::string_view AsText(const uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A folder made on first use under the temporary folder ($TMPDIR; scripts/fuzz points it at
// memory, since several targets save a file on every run) and removed when the process exits.
inline const std::filesystem::path& ScratchFolder() {
  struct Folder {
    std::filesystem::path path;
    Folder() {
      std::string name = (std::filesystem::temp_directory_path() / "tilewright-fuzz-XXXXXX").string();
      if (mkdtemp(name.data()) == nullptr) {
        std::perror("cannot make a scratch folder");
        std::abort();
      }
      path = name;
    }
    ~Folder() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  };
  static const Folder folder;
  return folder.path;
}

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::abort();
  }
}

}  // namespace tw::fuzz
