#include "rules/arrange.h"

#include <array>
#include <utility>

namespace rules {
namespace {

constexpr CardValue kPointKeyBits = 0x000F0000;

// Two cards change places, each with its raised state.
void exchange(HandCard& a, HandCard& b) { std::swap(a, b); }

std::uint32_t sortKey(CardValue v) { return static_cast<std::uint32_t>(v) & 0x00FFFFFFu; }

CardValue markPointCard(CardValue v) {
    switch (rankOf(v)) {
    case Rank::King: return v | 0x30000;
    case Rank::Ten: return v | 0x20000;
    case Rank::Five: return v | 0x10000;
    default: return v;
    }
}

// Marks the point cards and remembers each position's marked value, the "before" of the
// changed-position report.
void mark(std::span<HandCard> hand, std::array<CardValue, kHandCapacity>& before) {
    for (std::size_t i = 0; i < hand.size(); ++i) {
        hand[i].value = markPointCard(hand[i].value);
        before[i] = hand[i].value;
    }
}

// An exchange sort, larger key first. Its exact order of exchanges decides where identical
// cards of the two decks (same key, different ids) end up, so it is kept as it is.
void exchangeSort(std::span<HandCard> range) {
    for (std::size_t i = 0; i + 1 < range.size(); ++i) {
        for (std::size_t j = i + 1; j < range.size(); ++j) {
            if (sortKey(range[i].value) < sortKey(range[j].value)) exchange(range[i], range[j]);
        }
    }
}

ArrangeResult finish(std::span<HandCard> hand, const std::array<CardValue, kHandCapacity>& before) {
    ArrangeResult result;
    for (std::size_t i = 0; i < hand.size(); ++i) {
        if (hand[i].value != before[i]) result.changedMask |= 1u << i;
        if (isPointCard(hand[i].value)) hand[i].value &= ~kPointKeyBits;
    }
    return result;
}

// Moves every card that `pick` selects to position front, in the order met.
template <typename Pick>
void pullToFront(std::span<HandCard> hand, std::size_t& front, Pick pick) {
    for (std::size_t p = 0; p < hand.size(); ++p) {
        if (pick(hand[p].value)) exchange(hand[p], hand[front++]);
    }
}

ArrangeResult plain(std::span<HandCard> hand) {
    std::array<CardValue, kHandCapacity> before{};
    mark(hand, before);
    exchangeSort(hand);
    return finish(hand, before);
}

ArrangeResult standard(std::span<HandCard> hand) {
    std::array<CardValue, kHandCapacity> before{};
    mark(hand, before);

    // Per rank: black cards (spades, clubs, and the suitless jokers) and red cards. Ranks
    // beyond the jokers cannot form a group and are not counted.
    std::array<int, Rank::BigJoker + 1> black{};
    std::array<int, Rank::BigJoker + 1> red{};
    for (const HandCard& h : hand) {
        const int r = rankOf(h.value);
        if (r > Rank::BigJoker) continue;
        if (isRedSuit(suitOf(h.value))) ++red[r];
        else ++black[r];
    }

    std::size_t front = 0;
    if (black[Rank::BigJoker] == 2 && black[Rank::SmallJoker] == 2)
        pullToFront(hand, front, [](CardValue v) { return isJoker(v); });
    for (int r = Rank::Two; r >= 3; --r) {
        if (black[r] == 4)
            pullToFront(hand, front, [r](CardValue v) { return rankOf(v) == r && isBlackSuit(suitOf(v)); });
        if (red[r] == 4)
            pullToFront(hand, front, [r](CardValue v) { return rankOf(v) == r && isRedSuit(suitOf(v)); });
    }
    exchangeSort(hand.subspan(front));
    return finish(hand, before);
}

// The CardValue-only forms run on a scratch hand of 27 entries.
template <typename Arrange>
ArrangeResult onValues(std::span<CardValue> cards, int count, Arrange arrange) {
    const int n = usableCount(cards.size(), count);
    std::array<HandCard, kHandCapacity> scratch{};
    for (int i = 0; i < n; ++i) scratch[i].value = cards[i];
    const ArrangeResult result = arrange(std::span<HandCard>(scratch.data(), n));
    for (int i = 0; i < n; ++i) cards[i] = scratch[i].value;
    return result;
}

}  // namespace

ArrangeResult arrangePlain(std::span<HandCard> hand, int count) {
    return plain(hand.first(usableCount(hand.size(), count)));
}

ArrangeResult arrangePlain(std::span<CardValue> cards, int count) { return onValues(cards, count, plain); }

ArrangeResult arrangeStandard(std::span<HandCard> hand, int count) {
    return standard(hand.first(usableCount(hand.size(), count)));
}

ArrangeResult arrangeStandard(std::span<CardValue> cards, int count) { return onValues(cards, count, standard); }

}  // namespace rules
