#pragma once
// The word list's spellings as a minimal acyclic automaton (a DAWG): a path from the root spells
// a word, and words that end alike share their ends. The placement search walks it square by
// square, so its work follows the prefixes the rack and the board allow, not the list's size.
//
// Spellings are lower case; the list's own case is looked up through the spelling's rank, its
// place among all distinct spellings in alphabetical order (a prefix first), which a path
// accumulates edge by edge.
//
// A node is its set of outgoing letters (bits 0..25 for "a".."z") with a flag for a word ending
// there; its edges lie together in letter order, so the edge of a letter is found by counting
// the letters below it. Children always have smaller numbers than their parents, and the root is
// the last node: the graph has no cycle, even one read from a damaged file.

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

class WordGraph {
 public:
  using Node = uint32_t;
  static constexpr uint32_t kLetters = (1u << 26) - 1;
  static constexpr uint32_t kWordEnds = 1u << 31;

  // An empty graph: a root that spells nothing.
  WordGraph();

  // The spellings must be distinct, in ascending order, and made of "a".."z" only.
  static WordGraph Build(const std::vector<std::string_view>& spellings);

  Node Root() const { return static_cast<Node>(mask_.size() - 1); }
  bool Ends(Node node) const { return (mask_[node] & kWordEnds) != 0; }
  // Bit i set: the letter "a" + i leaves the node.
  uint32_t Letters(Node node) const { return mask_[node] & kLetters; }
  // For a letter in Letters(node) only.
  Node Child(Node node, int letter) const { return target_[EdgeOf(node, letter)]; }
  // What taking the letter adds to a path's rank: the spellings that end at the node or go on
  // with a lower letter.
  uint32_t RankStep(Node node, int letter) const { return before_[EdgeOf(node, letter)]; }

  // A node's edges lie together in letter order from its first: a letter's edge is the first
  // plus the number of the node's lower letters, and a walk through all its letters takes the
  // next edge for each.
  uint32_t FirstEdge(Node node) const { return first_[node]; }
  // For a letter in Letters(node) only.
  uint32_t EdgeOf(Node node, int letter) const {
    return first_[node] + CountLetters(mask_[node] & ((1u << letter) - 1));
  }
  Node Target(uint32_t edge) const { return target_[edge]; }
  // RankStep of the edge's letter.
  uint32_t Step(uint32_t edge) const { return before_[edge]; }
  // The letters in a set. Without the processor's own instruction, which a build for any x86-64
  // cannot assume, std::popcount calls a library routine; these few steps cost less than the call,
  // and the search counts at every step it takes.
  static constexpr uint32_t CountLetters(uint32_t letters) {
    letters -= (letters >> 1) & 0x55555555u;
    letters = (letters & 0x33333333u) + ((letters >> 2) & 0x33333333u);
    return (((letters + (letters >> 4)) & 0x0F0F0F0Fu) * 0x01010101u) >> 24;
  }

  // Whether the lower-case text is one of the spellings.
  bool Contains(std::string_view spelling) const;
  // How many spellings the graph holds.
  uint32_t Count() const { return count_.back(); }

  std::size_t NodeCount() const { return mask_.size(); }
  std::size_t EdgeCount() const { return target_.size(); }
  // Memory the graph takes, for reports.
  std::size_t Bytes() const;

  // Where Read takes its bytes from: a file being read, or bytes in memory.
  class Source {
   public:
    virtual ~Source() = default;
    // Fills `into` with the next `bytes` bytes; false when there are not that many.
    virtual bool Take(void* into, std::size_t bytes) = 0;
    // How many bytes are left: no count read can make Read allocate more than that.
    virtual uint64_t Left() const = 0;
  };

  // The graph as bytes (native byte order), and back; Read checks every index and the shape, so
  // that nothing read can make the graph point outside itself. The second form moves `in` past
  // what it read.
  void AppendTo(std::string& out) const;
  static std::optional<WordGraph> Read(Source& in);
  static std::optional<WordGraph> Read(std::string_view& in);

 private:
  // Fills count_ and before_ from the shape; false when a child is not below its parent.
  bool Complete();

  std::vector<uint32_t> mask_;    // per node: letters and the word-end flag
  std::vector<uint32_t> first_;   // per node: its first edge
  std::vector<uint32_t> target_;  // per edge: the child
  std::vector<uint32_t> before_;  // per edge: its rank step
  std::vector<uint32_t> count_;   // per node: spellings below it, its own end included

  friend class WordGraphBuilder;
};

}  // namespace tw
