#pragma once
// The words a game refused although the word list holds them: the game may play by another list
// than the program's. They are kept in a file of their own for each word list, one word a line in
// lower case, and the plays that form them are not proposed again.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

class RefusedWords {
 public:
  // Reads the file; a file that does not exist is an empty list. False (the list empty, `error`
  // saying why) when it exists and cannot be read; such a file is then never written over.
  // Later changes are written to this file.
  bool Load(const std::filesystem::path& file, std::string* error = nullptr);
  const std::filesystem::path& File() const { return file_; }

  // Case-insensitive.
  bool Contains(std::string_view word) const;
  // In lower case, sorted.
  const std::vector<std::string>& Words() const { return words_; }

  // Adds or takes back a word and writes the file (its folder made when missing), keeping the
  // words another instance wrote to it meanwhile. False when the file could not be read again or
  // written; the list in memory has the change all the same.
  bool Add(std::string_view word, std::string* error = nullptr);
  bool Remove(std::string_view word, std::string* error = nullptr);

 private:
  bool Save(std::string* error);

  std::filesystem::path file_;
  std::vector<std::string> words_;
  // This instance's changes since the load, sorted: applied over the file as it is at each save.
  std::vector<std::string> added_;
  std::vector<std::string> removed_;
  bool unreadable_ = false;
};

}  // namespace tw
