#include "dictionary/word_graph.h"

#include <cstring>
#include <unordered_set>

namespace tw {

WordGraph::WordGraph() : mask_{0}, first_{0}, count_{0} {}

// Daciuk's incremental construction: the spellings arrive in order, so once the next one leaves
// the current path, the nodes below the parting point can never change again; each is then
// replaced by an equal node already made, or kept as a new one. Only the path is ever unfinished.
class WordGraphBuilder {
 public:
  WordGraph Build(const std::vector<std::string_view>& spellings) {
    graph_.mask_.clear();
    graph_.first_.clear();
    path_.assign(1, Pending{});
    std::string_view previous;
    for (std::string_view spelling : spellings) {
      std::size_t common = 0;
      while (common < previous.size() && common < spelling.size() && previous[common] == spelling[common]) ++common;
      FinishBelow(common, previous);
      for (std::size_t i = common; i < spelling.size(); ++i) path_.push_back(Pending{});
      path_.back().mask |= WordGraph::kWordEnds;
      previous = spelling;
    }
    FinishBelow(0, previous);
    Register(path_.front());
    graph_.Complete();
    return std::move(graph_);
  }

 private:
  struct Pending {
    uint32_t mask = 0;
    std::vector<uint32_t> children;  // finished nodes, in letter order
  };

  // Finishes the path's nodes deeper than `depth`; `spelled` is the spelling the path follows.
  void FinishBelow(std::size_t depth, std::string_view spelled) {
    while (path_.size() > depth + 1) {
      const uint32_t node = Register(path_.back());
      path_.pop_back();
      Pending& parent = path_.back();
      parent.mask |= 1u << (spelled[path_.size() - 1] - 'a');
      parent.children.push_back(node);
    }
  }

  // The number of a finished node equal to `pending`, made new when there is none.
  uint32_t Register(const Pending& pending) {
    const auto node = static_cast<uint32_t>(graph_.mask_.size());
    graph_.mask_.push_back(pending.mask);
    graph_.first_.push_back(static_cast<uint32_t>(graph_.target_.size()));
    graph_.target_.insert(graph_.target_.end(), pending.children.begin(), pending.children.end());
    const auto [existing, added] = register_.insert(node);
    if (added) return node;
    graph_.mask_.pop_back();
    graph_.first_.pop_back();
    graph_.target_.resize(graph_.target_.size() - pending.children.size());
    return *existing;
  }

  struct Hash {
    const WordGraph* graph;
    std::size_t operator()(uint32_t node) const {
      uint64_t hash = graph->mask_[node] * 0x9E3779B97F4A7C15ull;
      const uint32_t* edge = graph->target_.data() + graph->first_[node];
      for (int i = std::popcount(graph->mask_[node] & WordGraph::kLetters); i > 0; --i, ++edge)
        hash = (hash ^ *edge) * 0x100000001B3ull + (hash >> 29);
      return static_cast<std::size_t>(hash);
    }
  };
  struct Equal {
    const WordGraph* graph;
    bool operator()(uint32_t a, uint32_t b) const {
      if (graph->mask_[a] != graph->mask_[b]) return false;
      const auto edges = static_cast<std::size_t>(std::popcount(graph->mask_[a] & WordGraph::kLetters));
      const uint32_t* targets = graph->target_.data();
      return edges == 0 ||
             std::memcmp(targets + graph->first_[a], targets + graph->first_[b], edges * sizeof(uint32_t)) == 0;
    }
  };

  WordGraph graph_;
  std::vector<Pending> path_;
  std::unordered_set<uint32_t, Hash, Equal> register_{1 << 16, Hash{&graph_}, Equal{&graph_}};
};

WordGraph WordGraph::Build(const std::vector<std::string_view>& spellings) {
  return WordGraphBuilder().Build(spellings);
}

bool WordGraph::Complete() {
  const std::size_t nodes = mask_.size();
  count_.assign(nodes, 0);
  before_.assign(target_.size(), 0);
  for (std::size_t node = 0; node < nodes; ++node) {
    uint64_t below = Ends(static_cast<Node>(node)) ? 1 : 0;
    const uint32_t first = first_[node];
    const int edges = std::popcount(mask_[node] & kLetters);
    for (int i = 0; i < edges; ++i) {
      const uint32_t child = target_[first + i];
      if (child >= node) return false;
      before_[first + i] = static_cast<uint32_t>(below);
      below += count_[child];
      // More spellings than a rank can count: only a forged file comes here, as a word list of
      // at most 64 MB holds far fewer.
      if (below > UINT32_MAX) return false;
    }
    count_[node] = static_cast<uint32_t>(below);
  }
  return true;
}

bool WordGraph::Contains(std::string_view spelling) const {
  Node node = Root();
  for (char c : spelling) {
    const int letter = c - 'a';
    if (letter < 0 || letter >= 26 || !(Letters(node) & (1u << letter))) return false;
    node = Child(node, letter);
  }
  return Ends(node);
}

std::size_t WordGraph::Bytes() const {
  return (mask_.size() + first_.size() + target_.size() + before_.size() + count_.size()) * sizeof(uint32_t);
}

namespace {

void AppendWords(std::string& out, const std::vector<uint32_t>& words) {
  const auto size = static_cast<uint32_t>(words.size());
  out.append(reinterpret_cast<const char*>(&size), sizeof size);
  out.append(reinterpret_cast<const char*>(words.data()), words.size() * sizeof(uint32_t));
}

bool ReadWords(WordGraph::Source& in, std::vector<uint32_t>& words) {
  uint32_t size = 0;
  if (!in.Take(&size, sizeof size) || in.Left() / sizeof(uint32_t) < size) return false;
  words.resize(size);
  return size == 0 || in.Take(words.data(), size * sizeof(uint32_t));
}

class MemorySource : public WordGraph::Source {
 public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
  bool Take(void* into, std::size_t bytes) override {
    if (bytes > bytes_.size()) return false;
    if (bytes > 0) std::memcpy(into, bytes_.data(), bytes);
    bytes_.remove_prefix(bytes);
    return true;
  }
  uint64_t Left() const override { return bytes_.size(); }
  std::string_view Rest() const { return bytes_; }

 private:
  std::string_view bytes_;
};

}  // namespace

void WordGraph::AppendTo(std::string& out) const {
  AppendWords(out, mask_);
  AppendWords(out, first_);
  AppendWords(out, target_);
}

std::optional<WordGraph> WordGraph::Read(std::string_view& in) {
  MemorySource source(in);
  std::optional<WordGraph> graph = Read(source);
  in = source.Rest();
  return graph;
}

std::optional<WordGraph> WordGraph::Read(Source& in) {
  WordGraph graph;
  if (!ReadWords(in, graph.mask_) || !ReadWords(in, graph.first_) || !ReadWords(in, graph.target_)) return std::nullopt;
  if (graph.mask_.empty() || graph.first_.size() != graph.mask_.size()) return std::nullopt;
  for (std::size_t node = 0; node < graph.mask_.size(); ++node) {
    const uint32_t mask = graph.mask_[node];
    if (mask & ~(kLetters | kWordEnds)) return std::nullopt;
    const auto edges = static_cast<uint64_t>(std::popcount(mask & kLetters));
    if (graph.first_[node] + edges > graph.target_.size()) return std::nullopt;
  }
  if (!graph.Complete()) return std::nullopt;
  return graph;
}

}  // namespace tw
