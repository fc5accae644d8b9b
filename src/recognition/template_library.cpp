/*
 * Serves template pictures by id: Find reads "<id>.png" from the folder on first request and
 * caches the result, and Add overrides that cache entry.
 */
#include "recognition/template_library.h"

#include <string>

#include "base/paths.h"

namespace tw {

TemplateLibrary::TemplateLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path TemplateLibrary::DefaultFolder() { return ProgramDirectory() / "templates"; }

const Image* TemplateLibrary::Find(int id) const {
  auto it = cache_.find(id);
  if (it == cache_.end()) {
    std::optional<Image> loaded;
    Image picture;
    if (ReadPng(folder_ / (std::to_string(id) + ".png"), picture)) loaded = std::move(picture);
    // A failed read is stored as empty, so later calls return nullptr without reading the disk
    // again.
    it = cache_.emplace(id, std::move(loaded)).first;
  }
  return it->second ? &*it->second : nullptr;
}

void TemplateLibrary::Add(int id, Image picture) { cache_[id] = std::move(picture); }

}  // namespace tw
