#pragma once
// Choosing another word list, in the Program Options or the dictionary editor. The chosen file is
// read into a list of its own beside the one in use and takes its place only when it is a word
// list, so a wrong choice (a program, a text document) costs neither the list in use nor, later,
// the chosen file: a save would have rewritten it with the few words it seemed to hold.

#include <QString>

#include "dictionary/word_list.h"
#include "shell/services.h"

namespace tw {

inline constexpr char kCantReadDictionary[] = "Can't read dictionary";

// The file dialog's filter wherever a word list is chosen: the shipped list is "dictionary.dat".
inline const FileFilter kWordListFiles{"Dictionary Files (*.dic *.dat)", "dic", true};

// Where the word list dialogs open: the folder of `listFile`, or of the list beside the program
// when it names none.
QString WordListFolder(const QString& listFile);

// "1 line that is not a word", "2 lines that are not words".
QString LinesThatAreNotWords(int count);

// What the dialogs say about the letter case of the list's entries: that a list in capitals is
// read in lower case, or how many entries will never be played for their capitals. Empty when
// there is nothing to say.
QString CaseNote(const WordList& list);

// Why a list just read is no word list, for a message that names the file; empty when it is one.
QString WordListProblem(const WordList& list);

// Reads the word list at `path` into `list`. A file that cannot be read gives the list beside the
// program instead, as at startup. Returns what to tell the user when `list` cannot take over the
// list in use (kCantReadDictionary, or WordListProblem); empty when it can.
QString ReadChosenWordList(WordList& list, const QString& path);

// Reads exactly `path`, with no fallback: the check of a file as it is chosen. Empty when it
// holds a word list, else what to tell the user.
QString CheckWordListFile(const QString& path, ShellServices& services);

// The word list named in the Program Options, read before anything is stored.
class WordListChange {
 public:
  // Reads the list `path` names unless that is the list in use. An empty path names the list
  // beside the program; paths that differ only in letter case name the same list where file
  // names ignore case, so they are not read again. The wait cursor shows while it reads.
  WordListChange(const WordList& inUse, const QString& path, ShellServices& services);

  // Empty when the list read can take over, or when nothing was read.
  const QString& Problem() const { return problem_; }
  // Puts the list read in place of `dictionary`'s, keeping its pending edits; nothing happens
  // when nothing was read or the list cannot take over.
  void Apply(WordList& dictionary);

 private:
  bool read_ = false;
  WordList list_;
  QString problem_;
};

}  // namespace tw
