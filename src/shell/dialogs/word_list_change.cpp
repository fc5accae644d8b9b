/*
 * Reads a chosen word list into a WordList of its own and words what the user is told about it.
 * ReadChosenWordList and CheckWordListFile both read a file and then judge it with
 * WordListProblem, and CaseNote reports the list's letter case. WordListChange reads through
 * ReadChosenWordList in its constructor and keeps the message. Apply then swaps in only a list
 * that was read and judged a word list.
 */
#include "shell/dialogs/word_list_change.h"

#include <QFileInfo>

#include "shell/services.h"

namespace tw {
namespace {

void ShowBusy(WordList& list, ShellServices& services) {
  // The handler keeps a reference to `services`, so `services` must outlive every read the list
  // makes.
  list.SetBusyHandler([&services](bool busy) { services.SetBusy(busy); });
}

}  // namespace

QString WordListFolder(const QString& listFile) {
  // An empty `listFile` falls back to the default list's path, so the dialogs still open in a real
  // folder.
  const QString file = listFile.isEmpty() ? QString::fromStdString(WordList::DefaultPath()) : listFile;
  return QFileInfo(file).absolutePath();
}

QString LinesThatAreNotWords(int count) {
  return count == 1 ? QString("1 line that is not a word") : QString("%1 lines that are not words").arg(count);
}

QString CaseNote(const WordList& list) {
  if (list.ReadFromCapitals()) return "Written in capital letters: its words are read as lower case.";
  const int capitals = list.EntriesWithCapitals();
  if (capitals == 0) return {};
  // A count of 1 takes the singular wording, and 7 gives "7 entries hold capital letters...".
  return capitals == 1 ? QString("1 entry holds capital letters and will never be played.")
                       : QString("%1 entries hold capital letters and will never be played.").arg(capitals);
}

QString WordListProblem(const WordList& list) {
  if (list.HoldsWordList()) return {};
  const QString file = QString::fromStdString(list.FileName());
  const QString kept = "The word list in use stays as it was.";
  // With no words at all, the skipped-line count would tell nothing, so the message leaves the
  // counts out.
  if (list.Total() == 0)
    return QString("%1\nholds no words of 2 to 15 letters A to Z, so it is not a word list.\n%2").arg(file, kept);
  return QString("%1\nis not a word list: it has %2 of 2 to 15 letters A to Z and only %3 %4.\n%5")
      .arg(file, LinesThatAreNotWords(list.Skipped()), QString::number(list.Total()),
           list.Total() == 1 ? "word" : "words", kept);
}

QString ReadChosenWordList(WordList& list, const QString& path) {
  const std::string name = path.toStdString();
  // An empty path or a failed read falls back to the default list. kCantReadDictionary comes back
  // only when that read fails too. A default list that loads is still judged by WordListProblem.
  if ((name.empty() || !list.LoadFrom(name)) && !list.LoadFrom(WordList::DefaultPath())) return kCantReadDictionary;
  return WordListProblem(list);
}

QString CheckWordListFile(const QString& path, ShellServices& services) {
  WordList list;
  ShowBusy(list, services);
  if (!list.LoadFrom(path.toStdString())) return kCantReadDictionary;
  return WordListProblem(list);
}

WordListChange::WordListChange(const WordList& inUse, const QString& path, ShellServices& services) {
  const QString named = path.isEmpty() ? QString::fromStdString(WordList::DefaultPath()) : path;
  // Returning here leaves read_ false and problem_ empty, so Problem() reports nothing and Apply
  // does nothing.
  if (named.compare(QString::fromStdString(inUse.FileName()), Qt::CaseInsensitive) == 0) return;
  ShowBusy(list_, services);
  read_ = true;
  // The raw `path` is passed on, not `named`, so an empty path reaches the fallback in
  // ReadChosenWordList.
  problem_ = ReadChosenWordList(list_, path);
}

void WordListChange::Apply(WordList& dictionary) {
  if (!read_ || !problem_.isEmpty()) return;
  dictionary.SwapList(list_);
  // read_ is cleared so that a second Apply does nothing.
  read_ = false;
}

}  // namespace tw
