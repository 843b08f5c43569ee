// Compact card notation for the rules tests: "K♦ 3♠ 5♥ 10♣ A♠", ASCII suits d c h s also work,
// "SJ"/"BJ" are the small and big joker. Cards get ids 1, 2, 3, ... in the order written, so
// two equal cards of the two decks stay distinguishable, as they are in a real deal.
#pragma once

#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "rules/cards.h"

namespace rules::test {

inline CardValue parseCard(std::string_view token, int id) {
    if (token == "SJ") return makeCard(Suit::None, Rank::SmallJoker, id);
    if (token == "BJ") return makeCard(Suit::None, Rank::BigJoker, id);
    struct SuitName { std::string_view name; int bit; };
    static constexpr SuitName kSuits[] = {{"♦", Suit::Diamonds}, {"♣", Suit::Clubs}, {"♥", Suit::Hearts},
                                          {"♠", Suit::Spades},   {"d", Suit::Diamonds}, {"c", Suit::Clubs},
                                          {"h", Suit::Hearts},   {"s", Suit::Spades}};
    for (const SuitName& s : kSuits) {
        if (token.size() <= s.name.size() || !token.ends_with(s.name)) continue;
        const std::string_view r = token.substr(0, token.size() - s.name.size());
        int rank = 0;
        if (r == "J") rank = Rank::Jack;
        else if (r == "Q") rank = Rank::Queen;
        else if (r == "K") rank = Rank::King;
        else if (r == "A") rank = Rank::Ace;
        else if (r == "2") rank = Rank::Two;
        else rank = std::stoi(std::string(r));
        if (rank < 3 || rank > 15) break;
        return makeCard(s.bit, rank, id);
    }
    throw std::invalid_argument("bad card token: " + std::string(token));
}

inline std::vector<CardValue> cards(std::string_view text, int firstId = 1) {
    std::vector<CardValue> out;
    std::istringstream in{std::string(text)};
    std::string token;
    int id = firstId;
    while (in >> token) out.push_back(parseCard(token, id++));
    return out;
}

inline std::vector<HandCard> hand(std::string_view text, int firstId = 1) {
    std::vector<HandCard> out;
    for (CardValue v : cards(text, firstId)) out.push_back(HandCard{v, false});
    return out;
}

inline std::string cardName(CardValue v) {
    const int rank = rankOf(v);
    if (rank == Rank::SmallJoker) return "SJ";
    if (rank == Rank::BigJoker) return "BJ";
    static const char* const kRanks[] = {"?", "?", "?", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A", "2"};
    std::string name = rank < 16 ? kRanks[rank] : "?";
    switch (suitOf(v)) {
    case Suit::Diamonds: return name + "♦";
    case Suit::Clubs: return name + "♣";
    case Suit::Hearts: return name + "♥";
    case Suit::Spades: return name + "♠";
    default: return name + "?";
    }
}

// Names of the cards without ids, for readable expectations: "K♦ 10♣ 5♥".
template <typename Range>
std::string names(const Range& values) {
    std::string out;
    for (CardValue v : values) {
        if (!out.empty()) out += ' ';
        out += cardName(v);
    }
    return out;
}

inline std::vector<CardValue> valuesOf(const std::vector<HandCard>& h) {
    std::vector<CardValue> out;
    for (const HandCard& c : h) out.push_back(c.value);
    return out;
}

}  // namespace rules::test
