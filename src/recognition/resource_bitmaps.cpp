/*
 * Keeps pictures by numeric id: Find reads "<id>.png" from the folder on first request and caches
 * it, and Add puts a picture in place of any cached or file one.
 */
#include "recognition/resource_bitmaps.h"

#include <string>

#include "base/paths.h"

namespace tw {

ResourceBitmaps::ResourceBitmaps(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path ResourceBitmaps::DefaultFolder() { return ProgramDirectory() / "templates"; }

const Image* ResourceBitmaps::Find(int id) const {
  auto it = cache_.find(id);
  // A miss is cached too, so an unreadable file is tried only once.
  if (it == cache_.end()) {
    std::optional<Image> loaded;
    Image picture;
    if (ReadPng(folder_ / (std::to_string(id) + ".png"), picture)) loaded = std::move(picture);
    it = cache_.emplace(id, std::move(loaded)).first;
  }
  return it->second ? &*it->second : nullptr;
}

void ResourceBitmaps::Add(int id, Image picture) { cache_[id] = std::move(picture); }

}  // namespace tw
