#pragma once
// Which look of the game the program uses: the one the user taught it (tilewright-learn's
// folder, "look" in the user's data folder) when there is one, else the shipped one.

#include <QString>

#include <string>

#include "recognition/look.h"

namespace tw {

// "look" in the user's local data folder (on Linux ~/.local/share/Tessarix Scanner/Tilewright/look,
// on Windows %LOCALAPPDATA%\Tessarix Scanner\Tilewright\look): a look belongs to this machine's screen.
QString UserLookFolder();

// The user's look when that folder exists and holds a whole look; else the shipped look, with
// `problem` saying why a folder that exists was refused (empty when there was nothing to refuse).
Look LoadStartupLook(std::string& problem);

// Whether the user's look folder is there, whole or not: a look was learned.
bool LearnedLookPresent();

// How the About box names the look in use.
QString LookDescription(const Look& look);

}  // namespace tw
