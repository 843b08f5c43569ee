#include "rules/hint.h"

#include <algorithm>
#include <array>

namespace rules {
namespace {

// The cards of one answer as they are collected, the starting card first.
struct Answer {
    HandType type = HandType::Invalid;
    std::array<CardValue, kMaxCombination> cards{};
    int size = 0;

    void take(CardValue c) { cards[size++] = c; }
    std::span<const CardValue> taken() const { return {cards.data(), static_cast<std::size_t>(size)}; }
};

constexpr HandType pureTypeOfSuit(int suitBit) {
    switch (suitBit) {
    case Suit::Diamonds: return HandType::PureDiamonds;
    case Suit::Clubs: return HandType::PureClubs;
    case Suit::Hearts: return HandType::PureHearts;
    case Suit::Spades: return HandType::PureSpades;
    default: return HandType::Invalid;
    }
}

// Stage 1: c and further cards of its rank, d cards in all, when c's rank beats the table.
bool ordinaryGroup(int d, CardValue c, std::span<const CardValue> rest, Answer& a) {
    a.size = 0;
    a.take(c);
    for (CardValue x : rest) {
        if (a.size >= d) break;
        if (rankOf(x) == rankOf(c)) a.take(x);
    }
    a.type = static_cast<HandType>(d);
    return a.size == d;
}

// Stage 2a: the 5 in c, the first 10 after it, the first K after that, of any suits.
bool anyPointTriple(CardValue c, std::span<const CardValue> rest, Answer& a) {
    a.size = 0;
    a.type = pureTypeOfSuit(suitOf(c));
    if (a.type == HandType::Invalid) a.type = HandType::MixedPointTriple;
    a.take(c);
    for (CardValue x : rest) {
        const int wanted = a.size == 1 ? Rank::Ten : Rank::King;
        if (rankOf(x) != wanted) continue;
        a.take(x);
        if (suitOf(x) != suitOf(c)) a.type = HandType::MixedPointTriple;
        if (a.size == 3) break;
    }
    return a.size == 3;
}

// Stage 2b: the 5 in c with the first 10 and then the first K of its own suit.
bool purePointTriple(CardValue c, std::span<const CardValue> rest, Answer& a) {
    a.size = 0;
    a.type = pureTypeOfSuit(suitOf(c));
    a.take(c);
    for (CardValue x : rest) {
        const int wanted = a.size == 1 ? Rank::Ten : Rank::King;
        if (rankOf(x) != wanted || suitOf(x) != suitOf(c)) continue;
        a.take(x);
        if (a.size == 3) break;
    }
    return a.size == 3;
}

// Stage 3: four cards of c's rank in c's colour.
bool fourOfOneColour(CardValue c, std::span<const CardValue> rest, Answer& a) {
    a.size = 0;
    const bool black = isBlackSuit(suitOf(c));
    if (!black && !isRedSuit(suitOf(c))) return false;  // a joker has no colour
    a.type = black ? HandType::BlackFour : HandType::RedFour;
    a.take(c);
    for (CardValue x : rest) {
        if (a.size >= 4) break;
        const bool sameColour = black ? isBlackSuit(suitOf(x)) : isRedSuit(suitOf(x));
        if (rankOf(x) == rankOf(c) && sameColour) a.take(x);
    }
    return a.size == 4;
}

// Stage 4: the jokers from c on, which must be both small and both big to be four jokers.
bool fourJokers(CardValue c, std::span<const CardValue> rest, Answer& a) {
    a.size = 0;
    a.type = HandType::FourJokers;
    a.take(c);
    for (CardValue x : rest) {
        if (a.size >= 4) break;
        if (isJoker(x)) a.take(x);
    }
    if (a.size != 4) return false;
    const auto small = std::count_if(a.cards.begin(), a.cards.begin() + 4,
                                     [](CardValue x) { return rankOf(x) == Rank::SmallJoker; });
    return small == 2;
}

// One answer to target d from ascending[start], the stages in their order of trial.
bool buildAnswer(HandType target, std::span<const CardValue> ascending, int start, CardValue tableCard,
                 Answer& a) {
    const int d = codeOf(target);
    if (d < 1 || d > 15) return false;  // four jokers (16) are never beaten
    if (start < 0 || start >= static_cast<int>(ascending.size())) return false;
    const CardValue c = ascending[start];
    const std::span<const CardValue> rest = ascending.subspan(start + 1);
    const int rank = rankOf(c);
    const int tableRank = rankOf(tableCard);

    if (d <= 8 && rank > tableRank && ordinaryGroup(d, c, rest, a)) return true;
    if (rank == Rank::Five) {
        if (d <= 8 && anyPointTriple(c, rest, a)) return true;
        // A pure triple is tried against point triples it beats: d 9..12 and a higher pure code.
        const HandType pure = pureTypeOfSuit(suitOf(c));
        if (d >= 9 && d <= 13 && pure != HandType::Invalid && codeOf(pure) > d && purePointTriple(c, rest, a))
            return true;
    }
    const bool fourMustOutrank = d == codeOf(HandType::RedFour) || d == codeOf(HandType::BlackFour);
    if ((!fourMustOutrank || rank > tableRank) && fourOfOneColour(c, rest, a)) return true;
    if (isJoker(c) && fourJokers(c, rest, a)) return true;
    return false;
}

}  // namespace

void HintSearch::reset() {
    start_ = 0;
    answerFound_ = false;
}

void HintSearch::writeAnswer(HandType type, std::span<const CardValue> cards) {
    record_.entries[0] = codeOf(type);
    std::copy(cards.begin(), cards.end(), record_.entries.begin() + PlayRecord::kFirstCard);
    answerFound_ = true;
}

bool HintSearch::tryHintAt(HandType target, std::span<const CardValue> ascending, int start, CardValue tableCard) {
    Answer a;
    if (!buildAnswer(target, ascending, start, tableCard, a)) return false;
    writeAnswer(a.type, a.taken());
    return true;
}

bool HintSearch::findHint(HandType tableType, std::span<const CardValue> tableCards,
                          std::span<const HandCard> hand, int count) {
    const int n = usableCount(hand.size(), count);
    std::array<CardValue, kHandCapacity> ascending{};
    for (int i = 0; i < n; ++i) ascending[i] = hand[n - 1 - i].value;
    return findInAscending(tableType, tableCards.empty() ? 0 : tableCards[0],
                           std::span<const CardValue>(ascending.data(), n));
}

bool HintSearch::findHint(HandType tableType, std::span<const CardValue> tableCards,
                          std::span<const CardValue> hand) {
    const int n = usableCount(hand.size(), kHandCapacity);
    std::array<CardValue, kHandCapacity> ascending{};
    for (int i = 0; i < n; ++i) ascending[i] = hand[n - 1 - i];
    return findInAscending(tableType, tableCards.empty() ? 0 : tableCards[0],
                           std::span<const CardValue>(ascending.data(), n));
}

bool HintSearch::findInAscending(HandType tableType, CardValue tableCard, std::span<const CardValue> ascending) {
    const int count = static_cast<int>(ascending.size());
    const HandType kind = tableType;
    HandType first = kind;
    // After an ordinary answer the next press first looks for a special combination from the
    // same card; after a special answer, for a stronger special one.
    if (answerFound_) {
        answerFound_ = false;
        first = record_.type();
        if (isOrdinary(first)) first = HandType::MixedPointTriple;
    }
    const bool rankMatters = isOrdinary(kind) || kind == HandType::RedFour || kind == HandType::BlackFour;
    const int tableRank = rankOf(tableCard);

    int s = start_;
    bool accepted = false;
    Answer a;
    for (int attempt = 0; attempt <= count; ++attempt) {
        if (buildAnswer(attempt == 0 ? first : kind, ascending, s, tableCard, a)) {
            // Within one turn the stages only build answers that beat the table; should the
            // table have changed without a reset, one that does not is dropped, never shown.
            accepted = !rankMatters || a.type != kind || rankOf(a.cards[0]) > tableRank;
            if (accepted) {
                writeAnswer(a.type, a.taken());
                break;
            }
        }
        s = s >= count - 1 ? 0 : s + 1;
    }
    start_ = s;
    return accepted;
}

int raiseHintAnswer(std::span<HandCard> hand, int count, const PlayRecord& record) {
    const int n = usableCount(hand.size(), count);
    for (int i = 0; i < n; ++i) hand[i].raised = false;
    std::array<bool, kHandCapacity> taken{};
    int raised = 0;
    for (CardValue card : record.cards()) {
        for (int i = 0; i < n; ++i) {
            HandCard& h = hand[i];
            if (!taken[i] && h.value == card) {
                taken[i] = true;
                h.raised = true;
                ++raised;
                break;
            }
        }
    }
    return raised;
}

bool autoPlaySelect(std::span<HandCard> hand, int count, HandType tableType,
                    std::span<const CardValue> tableCards, HintSearch& hint) {
    const int n = usableCount(hand.size(), count);
    if (tableType != HandType::Invalid) {
        hint.reset();
        const bool found = hint.findHint(tableType, tableCards, hand, n);
        raiseHintAnswer(hand, n, hint.record());
        return found;
    }
    if (n == 0) return false;
    // Lead the lowest ordinary card together with the cards of its rank beside it.
    int i = n - 1;
    hand[i].raised = true;
    while (i > 0 && rankOf(hand[i - 1].value) == rankOf(hand[i].value)) {
        --i;
        hand[i].raised = true;
    }
    return true;
}

}  // namespace rules
