/*
 * Picks a bot's cards from its hand and the table. HandIndex buckets the hand by rank and, once
 * built, sets aside the special combinations it can form; ordinary groups use only the cards left
 * over. chooseBotPlay leads through lead. It follows an ordinary group with the lowest larger free
 * group of the same size, and otherwise may turn to cheapestSpecialThatBeats, which ranks the
 * specials and a mixed point triple by specialCost.
 */
#include "bots/basic_bot.h"

#include "rules/classify.h"
#include "rules/compare.h"

#include <algorithm>
#include <array>

namespace bots {
namespace {

using rules::HandType;
using Cards = std::vector<CardValue>;

constexpr int kRanks = 18;  // indexed by rank 3..17

struct Candidate {
    Cards cards;
    // Stays Invalid until reserve or mixedPointTriple classifies the cards.
    HandType type = HandType::Invalid;
};

// How much a special combination is worth keeping: the weakest first.
int specialCost(const Candidate& c)
{
    // Codes 9 to 13 cost code times 100. Fours cost 1400 and up, two per rank, the black four one
    // above the red: red 3s cost 1406, black 3s 1407, red 4s 1408. Every other type costs 9999.
    const int code = rules::codeOf(c.type);
    const int rank = rules::rankOf(c.cards.front());
    if (code >= 9 && code <= 13)
        return code * 100;
    if (c.type == HandType::RedFour)
        return 1400 + rank * 2;
    if (c.type == HandType::BlackFour)
        return 1400 + rank * 2 + 1;
    return 9999;  // four jokers
}

class HandIndex {
public:
    explicit HandIndex(std::span<const CardValue> hand)
    {
        for (CardValue c : hand)
            byRank_[rules::rankOf(c) % kRanks].push_back(c);
        findSpecials();
    }

    const std::vector<Candidate>& specials() const { return specials_; }

    // Cards of one rank not kept for a special combination.
    Cards free(int rank) const
    {
        Cards out;
        for (CardValue c : byRank_[rank])
            if (!isReserved(c))
                out.push_back(c);
        return out;
    }

    // A point triple of any suits from cards not kept for a special.
    std::optional<Candidate> mixedPointTriple() const
    {
        Cards k = free(rules::Rank::King), t = free(rules::Rank::Ten), f = free(rules::Rank::Five);
        if (k.empty() || t.empty() || f.empty())
            return std::nullopt;
        Candidate c{{k.front(), t.front(), f.front()}, HandType::Invalid};
        c.type = rules::classifyHand(c.cards);
        return c;
    }

private:
    bool isReserved(CardValue c) const { return std::find(reserved_.begin(), reserved_.end(), c) != reserved_.end(); }

    // Cards the classifier rejects are dropped, so they stay free for ordinary groups.
    void reserve(Candidate c)
    {
        c.type = rules::classifyHand(c.cards);
        if (c.type == HandType::Invalid)
            return;
        reserved_.insert(reserved_.end(), c.cards.begin(), c.cards.end());
        specials_.push_back(std::move(c));
    }

    Cards take(int rank, bool (*suitTest)(int)) const
    {
        Cards out;
        for (CardValue c : byRank_[rank])
            if (!isReserved(c) && suitTest(rules::suitOf(c)))
                out.push_back(c);
        return out;
    }

    // The order matters: jokers, then colour fours, then pure triples. Each search skips cards
    // already reserved, so a King in a colour four never also joins a pure triple.
    void findSpecials()
    {
        const Cards& small = byRank_[rules::Rank::SmallJoker];
        const Cards& big = byRank_[rules::Rank::BigJoker];
        if (small.size() == 2 && big.size() == 2)
            reserve({{small[0], small[1], big[0], big[1]}, HandType::Invalid});
        for (int rank = 3; rank <= rules::Rank::Two; ++rank) {
            for (auto colour : {rules::isBlackSuit, rules::isRedSuit}) {
                Cards same = take(rank, colour);
                if (same.size() == 4)
                    reserve({same, HandType::Invalid});
            }
        }
        for (int suit : {rules::Suit::Spades, rules::Suit::Hearts, rules::Suit::Clubs, rules::Suit::Diamonds}) {
            // Two rounds because two decks can give a suit two K-10-5 triples. The first round's
            // cards are reserved, so the second round finds the other copies.
            for (int round = 0; round < 2; ++round) {
                Cards triple;
                for (int rank : {rules::Rank::King, rules::Rank::Ten, rules::Rank::Five}) {
                    for (CardValue c : byRank_[rank])
                        if (!isReserved(c) && rules::suitOf(c) == suit &&
                            std::find(triple.begin(), triple.end(), c) == triple.end()) {
                            triple.push_back(c);
                            break;
                        }
                }
                if (triple.size() == 3)
                    reserve({triple, HandType::Invalid});
            }
        }
    }

    std::array<Cards, kRanks> byRank_{};
    Cards reserved_;
    std::vector<Candidate> specials_;
};

Cards lead(const HandIndex& index)
{
    for (int rank = 3; rank < kRanks; ++rank) {
        Cards group = index.free(rank);
        if (!group.empty()) {
            group.resize(std::min<std::size_t>(group.size(), rules::kMaxCombination));
            return group;
        }
    }
    // Nothing but special combinations left: lead the cheapest.
    const auto& s = index.specials();
    // Reached only when every card is reserved, so specials is not empty: chooseBotPlay rejects an
    // empty hand first.
    return std::min_element(s.begin(), s.end(), [](auto& a, auto& b) { return specialCost(a) < specialCost(b); })->cards;
}

std::optional<Cards> cheapestSpecialThatBeats(const HandIndex& index, const BotView& view)
{
    // A copy, so the mixed triple joins without touching the index; on equal cost the candidate
    // found first wins.
    std::vector<Candidate> candidates = index.specials();
    if (auto mixed = index.mixedPointTriple())
        candidates.push_back(*mixed);
    const Candidate* best = nullptr;
    for (const Candidate& c : candidates) {
        if (!rules::handBeats(c.cards, c.type, view.tableCards, view.tableType))
            continue;
        if (!best || specialCost(c) < specialCost(*best))
            best = &c;
    }
    if (!best)
        return std::nullopt;
    return best->cards;
}

}  // namespace

std::optional<std::vector<CardValue>> chooseBotPlay(const BotView& view)
{
    if (view.hand.empty())
        return std::nullopt;
    const HandIndex index(view.hand);
    if (view.tableType == HandType::Invalid)
        return lead(index);

    const int tableCode = rules::codeOf(view.tableType);
    // The code is the card count. A table pair of 7s scans rank 8 upward and plays two free cards
    // of the first rank with at least two.
    if (tableCode >= 1 && tableCode <= 8 && !view.tableCards.empty()) {
        const int tableRank = rules::rankOf(view.tableCards.front());
        for (int rank = tableRank + 1; rank < kRanks; ++rank) {
            Cards group = index.free(rank);
            if (group.size() >= static_cast<std::size_t>(tableCode)) {
                group.resize(tableCode);
                return group;
            }
        }
    }

    // With no points in the trick and every opponent above five cards, the bot passes here.
    const bool worthASpecial = view.trickPoints > 0 || view.fewestOpponentCards <= kAboutToFinish;
    if (!worthASpecial)
        return std::nullopt;
    return cheapestSpecialThatBeats(index, view);
}

}  // namespace bots
