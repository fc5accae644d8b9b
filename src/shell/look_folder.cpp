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
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return Look::Shipped();
  std::string error;
  if (std::optional<Look> look = Look::Load(folder, &error)) return std::move(*look);
  problem = error + ". The program goes on with its own look.";
  return Look::Shipped();
}

bool LearnedLookPresent() { return QDir(UserLookFolder()).exists(); }

QString LookDescription(const Look& look) {
  if (look.IsShipped()) return "Game look: the shipped one";
  return "Game look: learned, from " + QString::fromStdString(look.Name());
}

}  // namespace tw
