#pragma once
// The word list: words of 2 to 15 letters, grouped by length for the solver, each group sorted
// case-insensitively; plus the dictionary editor's pending additions and removals, which only
// take effect when applied, and the rules by which the editor stages them.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/word_graph.h"

namespace tw {

class WordList {
 public:
  static constexpr int kShortest = 2;
  static constexpr int kLongest = 15;

  // The words of one length, in sorted order. Each is stored as `length` characters and a
  // terminator in one contiguous block, so the solver walks them without indirection.
  class Words {
   public:
    Words(const char* data, int count, int length) : data_(data), count_(count), length_(length) {}
    int size() const { return count_; }
    int length() const { return length_; }
    const char* data(int i) const { return data_ + static_cast<std::size_t>(i) * (length_ + 1); }
    std::string_view operator[](int i) const { return {data(i), static_cast<std::size_t>(length_)}; }

   private:
    const char* data_;
    int count_;
    int length_;
  };

  // What asking to stage an edit did; the editor picks its message from it, and the first two
  // leave it something to save or abort.
  enum class EditOutcome {
    Staged,         // the word went on its pending list
    Unstaged,       // the opposite pending edit of the word was taken back instead
    AlreadyListed,  // an addition refused: the word is listed, or already staged for addition
    NotListed,      // a removal refused: the word is not listed, or already staged for removal
    NotAWord,       // an addition refused: not 2 to 15 letters A to Z, so the list cannot hold it
  };

  WordList() = default;
  virtual ~WordList() = default;
  WordList(const WordList&) = delete;
  WordList& operator=(const WordList&) = delete;

  // "dictionary.dat" in the folder of the program's executable.
  static std::string DefaultPath();

  const std::string& FileName() const { return fileName_; }
  // The file a save writes; a name set here is no longer the file the list was read from.
  void SetFileName(std::string fileName) {
    fileName_ = std::move(fileName);
    read_.reset();
  }

  // Reads the file named by FileName(). When the name is empty, the file cannot be read or it
  // holds no word list (HoldsWordList), the name becomes DefaultPath() and that file is read
  // instead, whatever it holds. False when neither could be read; the list is then empty.
  bool Load();
  // Reads exactly `path`, with no fallback; on success the file name becomes `path`. On failure
  // the list is empty and `error` says why.
  bool LoadFrom(const std::string& path, std::string* error = nullptr);
  // Replaces the content with the words of `text`, as a file holding it would give. A UTF-8
  // byte-order mark at its start is no part of the first line.
  void LoadText(std::string_view text);

  // Whether the last load took the words and the automaton from the list's cache file instead of
  // reading the list and building them.
  bool FromCache() const { return fromCache_; }

  // How many lines the last load skipped that were not empty: lines that are not words, which a
  // save does not write back. Zero again after a save.
  int Skipped() const { return skipped_; }
  // Whether the last load read a word list: some words, and no more skipped lines than words. A
  // program or a text document read as a word list gives few words or none.
  bool HoldsWordList() const { return total_ > 0 && skipped_ <= total_; }
  // Whether the last load found a list written in capitals alone and took its words in lower
  // case: most published lists are in capitals, and the search compares letters exactly.
  bool ReadFromCapitals() const { return readFromCapitals_; }
  // Entries that hold a capital letter. Lookups find them, but the search compares letters
  // exactly, so they are never played.
  int EntriesWithCapitals() const;
  // Exchanges what the two have read (file name, words, skipped count). The pending edits and the
  // busy handler stay where they are: a list read on the side takes over without losing them.
  void SwapList(WordList& other) noexcept;

  // Case-insensitive; false for texts shorter than 2 or longer than 15 characters.
  bool Lookup(std::string_view text) const;
  static bool IsValidWord(std::string_view text);

  Words WordsOfLength(int length) const;
  int Total() const { return total_; }
  // A hash of the words as the list holds them (sorted, by length), whatever file they came from
  // and however it was written: what tells whether data learned with one list fits another.
  uint64_t WordsDigest() const;

  // The entries of one length that share a spelling, whatever their case: words equal but for
  // case lie together in their bucket, so they are a range of it.
  struct Spelling {
    uint32_t first = 0;  // index in WordsOfLength(length)
    uint32_t count = 0;
    uint32_t length = 0;
  };
  // The automaton of the list's spellings, kept up to date with every load and applied edit;
  // a spelling's rank in it gives its entries here.
  const WordGraph& Graph() const { return graph_; }
  const Spelling& SpellingOfRank(uint32_t rank) const { return spellings_[rank]; }

  // Writes every word, all lengths together in case-insensitive order, one per line; lines the
  // load skipped are not written. False when the file could not be written; the old file is then
  // untouched. When the file changed since this list read it (or last saved it), another program
  // (another instance of this one, say) saved words of its own there: the file's words as they
  // are now, with the edits applied here since then, are what is saved and what the list holds
  // afterwards, so that neither side's words are lost.
  bool Save(std::string* error = nullptr);

  // The editor's staging rules. Whether a word is listed is asked as Lookup asks it, without
  // regard to case; pending words compare exactly. An addition the list cannot hold (not
  // IsValidWord) is refused.
  EditOutcome StageAddition(std::string word);
  EditOutcome StageRemoval(std::string word);
  // The editor's search, which sees the list as it will be after a save: a listed word is gone
  // once its removal is staged, an unlisted one there once its addition is.
  bool WillContain(std::string_view word) const;

  bool HasPendingEdits() const { return !additions_.empty() || !removals_.empty(); }
  const std::vector<std::string>& PendingAdditions() const { return additions_; }
  const std::vector<std::string>& PendingRemovals() const { return removals_; }
  // Merges the pending edits into the list and empties the pending lists. One removal drops one
  // entry: a word listed twice needs two removals to disappear.
  void ApplyPendingEdits();
  void DiscardPendingEdits();

  // Told true when a long operation (load, save, applying edits) starts and false when it ends,
  // so a user interface can show its wait cursor.
  void SetBusyHandler(std::function<void(bool)> handler) { busy_ = std::move(handler); }

 private:
  struct Bucket {
    std::vector<char> data;  // count words of length + 1 bytes each
    int count = 0;
  };

  Bucket& BucketOf(int length) { return buckets_[length - kShortest]; }
  // Makes the spellings and the graph from the buckets.
  void BuildGraph();
  // The list and its graph as the cache file keeps them, for the list file of this size and hash;
  // and back from the body of a cache file into an empty list, false (with part of it read) when
  // it is not a sound one.
  std::string CacheBytes(std::size_t listSize, uint64_t listHash) const;
  bool ReadCacheBody(WordGraph::Source& in);
  // Reads the cache of the list file `path`, whose text has this size and hash, when there is a
  // sound one; WriteCache puts one where the next load finds it.
  bool LoadCache(const std::string& path, std::size_t listSize, uint64_t listHash);
  void WriteCache(const std::string& path, std::size_t listSize, uint64_t listHash) const;
  // The size and hash of the file's text, read in pieces and never held whole; false when it is
  // not a regular file, cannot be read or is larger than a word list can be.
  static bool Fingerprint(const std::string& path, std::size_t& size, uint64_t& hash);
  static uint64_t HashText(std::string_view text);
  const Bucket& BucketOf(int length) const { return buckets_[length - kShortest]; }
  // Before a save: when the file changed since it was read, its words as they are now with the
  // edits applied here take this list's place. False, with `error`, when it cannot be read.
  bool TakeInOtherSave(std::string* error);
  void Free();
  void SortBuckets();
  void Busy(bool busy) const {
    if (busy_) busy_(busy);
  }

  std::string fileName_;
  int total_ = 0;
  int skipped_ = 0;
  bool readFromCapitals_ = false;
  bool fromCache_ = false;
  std::array<Bucket, kLongest - kShortest + 1> buckets_;
  std::vector<Spelling> spellings_;  // by rank
  WordGraph graph_;
  std::vector<std::string> additions_;
  std::vector<std::string> removals_;
  // The file's size and hash as this list read or last saved it, and the edits applied since.
  struct FileState {
    std::size_t size = 0;
    uint64_t hash = 0;
  };
  std::optional<FileState> read_;
  std::vector<std::string> appliedAdditions_;
  std::vector<std::string> appliedRemovals_;
  std::function<void(bool)> busy_;
};

}  // namespace tw
