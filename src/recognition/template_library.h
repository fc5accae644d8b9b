#pragma once
// The program's template pictures, by numeric id. Each is a PNG named "<id>.png" in the
// resource folder (by default "templates" beside the program); a picture is read on first use
// and kept. An id with no readable picture has none, and a search for it finds nothing.

#include <filesystem>
#include <map>
#include <optional>

#include "platform/image.h"

namespace tw {

class TemplateLibrary {
 public:
  explicit TemplateLibrary(std::filesystem::path folder = DefaultFolder());

  // "templates" beside the running program.
  static std::filesystem::path DefaultFolder();

  // The picture of `id`, or nullptr. The pointer stays valid while this object lives.
  const Image* Find(int id) const;

  // Puts a picture in place of the file's (tests, benchmarks, pictures made at run time).
  void Add(int id, Image picture);

 private:
  std::filesystem::path folder_;
  mutable std::map<int, std::optional<Image>> cache_;
};

}  // namespace tw
