/*
 * Decides at start-up whether the game is read with the learned look from the user's local data
 * folder or with the shipped one. It also reports why a folder that exists was refused.
 */
#include "shell/look_folder.h"

#include <QDir>
#include <QStandardPaths>

#include <filesystem>

#include "base/paths.h"

namespace tw {

QString UserLookFolder() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)).filePath("look");
}

Look LoadStartupLook(std::string& problem) {
  problem.clear();
  const std::filesystem::path folder = PathFromUtf8(UserLookFolder().toStdString());
  constexpr char kGoesOn[] = ". The program goes on with its own look.";
  std::error_code ec;
  // The non-throwing overload is used so that an unreadable path becomes a message rather than an
  // exception.
  const std::filesystem::file_status status = std::filesystem::status(folder, ec);
  // No folder (nor a link to one) is the usual case: nothing was learned.
  if (status.type() == std::filesystem::file_type::not_found) return Look::Shipped();
  // not_found is tested before `ec`, so a missing folder never counts as an error.
  if (ec) {
    problem = "the look in " + PathToUtf8(folder) + " cannot be read: " + ec.message() + kGoesOn;
    return Look::Shipped();
  }
  // A plain file or any other non-folder at that path is refused here, before Look::Load sees it.
  if (!std::filesystem::is_directory(status)) {
    problem = "the look in " + PathToUtf8(folder) + " is not a folder (tilewright-learn writes a folder there)" + kGoesOn;
    return Look::Shipped();
  }
  std::string error;
  if (std::optional<Look> look = Look::Load(folder, &error)) return std::move(*look);
  problem = error + kGoesOn;
  return Look::Shipped();
}

// Unlike LoadStartupLook, this is true for a folder whose look is incomplete.
bool LearnedLookPresent() { return QDir(UserLookFolder()).exists(); }

QString LookDescription(const Look& look) {
  if (look.IsShipped()) return "Game look: the shipped one";
  return "Game look: learned, from " + QString::fromStdString(look.Name());
}

}  // namespace tw
