#pragma once
// tilewright-learn: teaches the assistant the look of the game in front of the user. From a few
// recordings of the game's screens (tilewright-record's files), each with a screen sample text
// beside it that says what it shows, it finds the game on each screen without any template (the
// board by its grid of cells, the other screens by the anchor the text gives), cuts every
// template at its place, builds the glyph table from the tiles the texts name, and checks that
// with the new look every recording is found where it is and reads back as its text says. Only
// then does it write the look folder (see recognition/look.h), which the program loads at
// start-up.

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace tw {

// args: the command line after the program name. `shippedTemplates` is the template folder the
// program ships, from which the templates that no recording shows are taken.
int RunLearnCommand(const std::vector<std::string>& args, const std::filesystem::path& shippedTemplates,
                    std::ostream& out, std::ostream& err);

}  // namespace tw
