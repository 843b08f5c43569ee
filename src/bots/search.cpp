#include "bots/search.h"

#include "bots/playout.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace bots {
namespace {

constexpr int kLowestBeats = 3;     // ordinary beats kept: the lowest few and the highest
constexpr int kSpecialsKept = 3;    // the cheapest specials that may be played
constexpr double kRewardScale = 100.0;  // settlements of about ±100 become about ±1
constexpr double kExploration = 0.7;
// About 20 MB of tree: a fixed iteration budget of millions (an operator's
// choice) keeps searching but stops growing the tree there.
constexpr std::size_t kMaxNodes = std::size_t{1} << 18;

void addUnique(MoveList& out, Move m)
{
    if (std::find(out.begin(), out.end(), m) == out.end())
        out.push_back(m);
}

}  // namespace

SearchLimit::SearchLimit(int iterations, int thinkMs, const std::atomic<bool>* cancelled)
    : iterations_(iterations),
      deadline_(std::chrono::steady_clock::now() + std::chrono::milliseconds(thinkMs)),
      timed_(iterations <= 0 && thinkMs > 0),
      cancelled_(cancelled)
{
}

bool SearchLimit::reached(int playoutsDone) const
{
    if (cancelled())
        return true;
    if (iterations_ > 0)
        return playoutsDone >= iterations_;
    return !timed_ || std::chrono::steady_clock::now() >= deadline_;
}

void candidateMoves(const Holding& hand, TableCombination table, Move ruleChoice, MoveList& out)
{
    MoveList legal;
    legalMoves(hand, table, legal);
    out.clear();
    out.push_back(ruleChoice);
    std::vector<Move> specials;
    for (Move m : legal)
        if (m.isSpecial())
            specials.push_back(m);
    if (table.empty()) {
        // Each rank's biggest group (a lead keeps groups whole).
        for (int rank = 3; rank <= rules::Rank::BigJoker; ++rank) {
            for (int n = std::min<int>(hand.byRank[rank], rules::kMaxCombination); n >= 1; --n) {
                const Move m{static_cast<HandType>(n), rank};
                if (canMake(hand, m)) {
                    addUnique(out, m);
                    break;
                }
            }
        }
    } else {
        addUnique(out, Move::pass());
        std::vector<Move> ordinary;
        for (Move m : legal)
            if (!m.isPass() && !m.isSpecial())
                ordinary.push_back(m);
        for (std::size_t i = 0; i < ordinary.size(); ++i)
            if (i < static_cast<std::size_t>(kLowestBeats) || i + 1 == ordinary.size())
                addUnique(out, ordinary[i]);
    }
    for (std::size_t i = 0; i < specials.size() && i < static_cast<std::size_t>(kSpecialsKept); ++i)
        addUnique(out, specials[i]);
}

namespace {

// The seat's candidates; false when skill 1's choice is the only one.
bool worthSearching(const PlayerView& view, Move ruleChoice, MoveList& candidates)
{
    candidateMoves(view.own(), view.state().table, ruleChoice, candidates);
    return candidates.size() > 1;
}

}  // namespace

SearchResult sampleSearch(const PlayerView& view, Move ruleChoice, const SearchLimit& limit, rules::ShuffleRng& rng)
{
    MoveList candidates;
    if (!worthSearching(view, ruleChoice, candidates))
        return {ruleChoice, 0, true};
    SearchResult result{ruleChoice, 0, false};
    const int me = view.seat();
    // Only whole rounds count: every candidate on the same deals.
    std::vector<double> sums(candidates.size(), 0.0), round(candidates.size(), 0.0);
    int rounds = 0;
    for (;;) {
        const Playout dealt = Playout::deal(view, rng);
        std::size_t c = 0;
        for (; c < candidates.size() && !limit.reached(result.playouts); ++c) {
            Playout p = dealt;
            p.apply(candidates[c]);
            p.playOut();
            round[c] = p.settlement(me);
            ++result.playouts;
        }
        if (c < candidates.size())
            break;
        for (c = 0; c < candidates.size(); ++c)
            sums[c] += round[c];
        ++rounds;
    }
    if (rounds == 0)
        return result;
    // Skill 1's choice stands unless another move did better on the same deals.
    std::size_t best = 0;
    for (std::size_t c = 1; c < candidates.size(); ++c)
        if (sums[c] > sums[best])
            best = c;
    result.move = candidates[best];
    result.complete = true;
    return result;
}

namespace {

struct Node {
    Move move;
    int player = -1;  // who made the move into this node
    int visits = 0;
    int available = 0;  // how often the move could be chosen when its parent was visited
    double reward = 0;  // summed settlements of `player`, scaled
    std::vector<int> children;
};

class Tree {
public:
    Tree() { nodes_.push_back(Node{}); }

    void iterate(Playout p)
    {
        path_.clear();
        int node = 0;
        path_.push_back(node);
        while (!p.state.over) {
            const int mover = p.state.toMove;
            const Move rule = p.ruleMove();
            candidateMoves(p.hands[mover], p.state.table, rule, moves_);
            // Children possible in this deal; an untried move, skill 1's first.
            int chosen = -1;
            double bestScore = -1e300;
            Move untried;
            bool hasUntried = false;
            for (Move m : moves_) {
                const int child = childWith(node, m);
                if (child < 0) {
                    if (!hasUntried) {
                        untried = m;
                        hasUntried = true;
                    }
                    continue;
                }
                Node& c = nodes_[child];
                ++c.available;
                const double score = c.reward / c.visits + kExploration * std::sqrt(std::log(c.available) / c.visits);
                if (score > bestScore) {
                    bestScore = score;
                    chosen = child;
                }
            }
            if (hasUntried) {
                if (nodes_.size() >= kMaxNodes)
                    break;  // the tree is as big as it may grow: play out from here
                const int child = static_cast<int>(nodes_.size());
                nodes_.push_back(Node{untried, mover, 0, 1, 0, {}});
                nodes_[node].children.push_back(child);
                p.apply(untried);
                path_.push_back(child);
                break;
            }
            p.apply(nodes_[chosen].move);
            node = chosen;
            path_.push_back(node);
        }
        p.playOut();
        for (int n : path_) {
            Node& x = nodes_[n];
            ++x.visits;
            if (x.player >= 0)
                x.reward += p.settlement(x.player) / kRewardScale;
        }
    }

    // The root's most visited move.
    bool best(Move& out) const
    {
        int bestVisits = 0;
        for (int child : nodes_[0].children)
            if (nodes_[child].visits > bestVisits) {
                bestVisits = nodes_[child].visits;
                out = nodes_[child].move;
            }
        return bestVisits > 0;
    }

private:
    int childWith(int node, Move m) const
    {
        for (int child : nodes_[node].children)
            if (nodes_[child].move == m)
                return child;
        return -1;
    }

    std::vector<Node> nodes_;
    std::vector<int> path_;
    MoveList moves_;
};

}  // namespace

SearchResult treeSearch(const PlayerView& view, Move ruleChoice, const SearchLimit& limit, rules::ShuffleRng& rng)
{
    MoveList candidates;
    if (!worthSearching(view, ruleChoice, candidates))
        return {ruleChoice, 0, true};
    SearchResult result{ruleChoice, 0, false};
    Tree tree;
    while (!limit.reached(result.playouts)) {
        tree.iterate(Playout::deal(view, rng));
        ++result.playouts;
    }
    Move best;
    if (result.playouts >= static_cast<int>(candidates.size()) && tree.best(best)) {
        result.move = best;
        result.complete = true;
    }
    return result;
}

}  // namespace bots
