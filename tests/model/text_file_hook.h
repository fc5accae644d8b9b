#pragma once
// The tests' way into a save: ReplaceFileContents, with a look at its temporary file as soon as
// it is created, before anything is written (defined in src/model/text_file.cpp).

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "model/text_file.h"

namespace tw {

bool ReplaceFileContentsWatched(const std::filesystem::path& path, std::string_view text, std::string* error,
                                const SaveOptions& options,
                                const std::function<void(const std::filesystem::path&)>& afterTemporaryCreated);

}  // namespace tw
