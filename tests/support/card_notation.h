// Cards in tests, in one notation.
//
// Text: "K♦ 3♠ 5♥ 10♣ A♠ 2♥", with the ASCII suits d c h s as well; "SJ" and
// "BJ" are the small and the big joker. A card's id follows a '#': "K♦#12".
// A card written without one takes the id after the card before it, the
// first card firstId (1 unless given): cards("9♥#10 3♠ 4♦") and
// cards("9♥ 3♠ 4♦", 10) are the same three cards, ids 10, 11 and 12. Ids
// keep two equal cards of the two decks apart, as in a real deal.
//
// Typed, for cards computed in a loop: card(Rank::King, Suit::Diamonds, 12).
// Rank and Suit are enumerations of their own (the rules keep both as plain
// ints), so a suit where the rank belongs does not compile.
#pragma once

#include "rules/cards.h"

#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace testcards {

using rules::CardValue;
using rules::HandCard;

enum class Suit : int {
    None = rules::Suit::None,  // jokers
    Diamonds = rules::Suit::Diamonds,
    Clubs = rules::Suit::Clubs,
    Hearts = rules::Suit::Hearts,
    Spades = rules::Suit::Spades,
};

enum class Rank : int {
    Three = 3, Four, Five, Six, Seven, Eight, Nine, Ten,
    Jack = rules::Rank::Jack,
    Queen = rules::Rank::Queen,
    King = rules::Rank::King,
    Ace = rules::Rank::Ace,
    Two = rules::Rank::Two,
    SmallJoker = rules::Rank::SmallJoker,
    BigJoker = rules::Rank::BigJoker,
};

constexpr CardValue card(Rank rank, Suit suit, int id)
{
    return rules::makeCard(static_cast<int>(suit), static_cast<int>(rank), id);
}

namespace detail {

// One card of the text without its id: "K♦", "10c", "SJ".
inline CardValue parseFace(std::string_view face, int id)
{
    if (face == "SJ")
        return card(Rank::SmallJoker, Suit::None, id);
    if (face == "BJ")
        return card(Rank::BigJoker, Suit::None, id);
    struct SuitName {
        std::string_view name;
        Suit suit;
    };
    static constexpr SuitName kSuits[] = {{"♦", Suit::Diamonds}, {"♣", Suit::Clubs}, {"♥", Suit::Hearts},
                                          {"♠", Suit::Spades},   {"d", Suit::Diamonds}, {"c", Suit::Clubs},
                                          {"h", Suit::Hearts},   {"s", Suit::Spades}};
    struct RankName {
        std::string_view name;
        Rank rank;
    };
    static constexpr RankName kRanks[] = {
        {"3", Rank::Three}, {"4", Rank::Four}, {"5", Rank::Five},   {"6", Rank::Six},   {"7", Rank::Seven},
        {"8", Rank::Eight}, {"9", Rank::Nine}, {"10", Rank::Ten},   {"J", Rank::Jack},  {"Q", Rank::Queen},
        {"K", Rank::King},  {"A", Rank::Ace},  {"2", Rank::Two}};
    for (const SuitName& s : kSuits) {
        if (face.size() <= s.name.size() || !face.ends_with(s.name))
            continue;
        const std::string_view rank = face.substr(0, face.size() - s.name.size());
        for (const RankName& r : kRanks)
            if (r.name == rank)
                return card(r.rank, s.suit, id);
    }
    throw std::invalid_argument("bad card: " + std::string(face));
}

}  // namespace detail

// The cards of the text, ids as the notation says.
inline std::vector<CardValue> cards(std::string_view text, int firstId = 1)
{
    std::vector<CardValue> out;
    std::istringstream in{std::string(text)};
    std::string token;
    int id = firstId;
    while (in >> token) {
        const std::size_t hash = token.find('#');
        if (hash != std::string::npos) {
            const std::string idText = token.substr(hash + 1);
            std::size_t used = 0;
            id = idText.empty() ? -1 : std::stoi(idText, &used);
            if (used != idText.size() || id < 0 || id > 255)
                throw std::invalid_argument("bad card id: " + token);
            token.resize(hash);
        }
        out.push_back(detail::parseFace(token, id++));
    }
    return out;
}

// The one card of the text: card("K♠#14").
inline CardValue card(std::string_view text)
{
    const std::vector<CardValue> one = cards(text);
    if (one.size() != 1)
        throw std::invalid_argument("not one card: " + std::string(text));
    return one.front();
}

// n cards like `first`, ids counting up from its own: copies(8, card("6♦#61"))
// are eight 6♦ with ids 61 to 68.
inline std::vector<CardValue> copies(int n, CardValue first)
{
    std::vector<CardValue> out;
    for (int i = 0; i < n; ++i)
        out.push_back(rules::makeCard(rules::suitOf(first), rules::rankOf(first), rules::cardCodeOf(first) + i));
    return out;
}

// A hand of the text's cards, none raised.
inline std::vector<HandCard> hand(std::string_view text, int firstId = 1)
{
    std::vector<HandCard> out;
    for (CardValue v : cards(text, firstId))
        out.push_back(HandCard{v, false});
    return out;
}

// A card's name in the notation, without its id: "K♦", "SJ". What the
// notation cannot write shows a '?': "?♦" for a rank below 3, "SJ?" for a joker with a suit.
inline std::string cardName(CardValue v)
{
    const int rank = rules::rankOf(v);
    if (rank == rules::Rank::SmallJoker || rank == rules::Rank::BigJoker)
        return std::string(rank == rules::Rank::SmallJoker ? "SJ" : "BJ") +
               (rules::suitOf(v) == rules::Suit::None ? "" : "?");
    static const char* const kRanks[] = {"?", "?", "?", "3", "4", "5", "6",  "7",
                                         "8", "9", "10", "J", "Q", "K", "A", "2"};
    std::string name = rank < 16 ? kRanks[rank] : "?";
    switch (rules::suitOf(v)) {
    case rules::Suit::Diamonds:
        return name + "♦";
    case rules::Suit::Clubs:
        return name + "♣";
    case rules::Suit::Hearts:
        return name + "♥";
    case rules::Suit::Spades:
        return name + "♠";
    default:
        return name + "?";
    }
}

// Names of the cards without ids, for readable expectations: "K♦ 10♣ 5♥".
template <typename Range>
std::string names(const Range& values)
{
    std::string out;
    for (CardValue v : values) {
        if (!out.empty())
            out += ' ';
        out += cardName(v);
    }
    return out;
}

inline std::vector<CardValue> valuesOf(const std::vector<HandCard>& h)
{
    std::vector<CardValue> out;
    for (const HandCard& c : h)
        out.push_back(c.value);
    return out;
}

// Two lists of cards, one after the other.
inline std::vector<CardValue> operator+(std::vector<CardValue> a, const std::vector<CardValue>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace testcards
