// The card notation every test group writes its cards in (tests/support):
// what each name means in the rules' encoding, how ids are given, and what
// it refuses.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "card_notation.h"
#include "rules/cards.h"

namespace {

using rules::CardValue;
using testcards::card;
using testcards::cards;
using testcards::Rank;
using testcards::Suit;

// One notation entry with the rank and suit bit it must decode to.
struct Face {
    const char* text;
    int rank;
    int suitBit;
};

class CardNotationFace : public ::testing::TestWithParam<Face> {};

TEST_P(CardNotationFace, NamesTheRankAndSuitOfTheRules)
{
    const Face f = GetParam();
    // Appending "#7" gives the card id 7, so the parsed card must equal makeCard with the same
    // suit, rank and id.
    const CardValue v = card(std::string(f.text) + "#7");
    EXPECT_EQ(rules::rankOf(v), f.rank);
    EXPECT_EQ(rules::suitOf(v), f.suitBit);
    EXPECT_EQ(rules::cardCodeOf(v), 7);
    EXPECT_EQ(v, rules::makeCard(f.suitBit, f.rank, 7));
}

// Covers the rank letters, both jokers, digit ranks and the ASCII suit letters s, h, c and d.
INSTANTIATE_TEST_SUITE_P(
    EveryRankAndSuit, CardNotationFace,
    ::testing::Values(Face{"3♠", 3, rules::Suit::Spades}, Face{"9♥", 9, rules::Suit::Hearts},
                      Face{"10♣", 10, rules::Suit::Clubs}, Face{"J♦", rules::Rank::Jack, rules::Suit::Diamonds},
                      Face{"Q♠", rules::Rank::Queen, rules::Suit::Spades},
                      Face{"K♥", rules::Rank::King, rules::Suit::Hearts},
                      Face{"A♣", rules::Rank::Ace, rules::Suit::Clubs}, Face{"2♦", rules::Rank::Two, rules::Suit::Diamonds},
                      Face{"SJ", rules::Rank::SmallJoker, rules::Suit::None},
                      Face{"BJ", rules::Rank::BigJoker, rules::Suit::None}, Face{"10s", 10, rules::Suit::Spades},
                      Face{"Ah", rules::Rank::Ace, rules::Suit::Hearts}, Face{"4c", 4, rules::Suit::Clubs},
                      Face{"2d", rules::Rank::Two, rules::Suit::Diamonds}));

TEST(CardNotation, IdsCountOnFromTheFirstOrFromTheLastOneWritten)
{
    const auto ids = [](const std::vector<CardValue>& v) {
        std::vector<int> out;
        for (CardValue c : v)
            out.push_back(rules::cardCodeOf(c));
        return out;
    };
    // Ids run from 1 or from a given first id. "#n" sets the id of that card and the cards after
    // it count on from n, so "9♥#10 3♠ 4♦" equals the list started at 10.
    EXPECT_EQ(ids(cards("9♥ 3♠ 4♦")), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ids(cards("9♥ 3♠ 4♦", 10)), (std::vector<int>{10, 11, 12}));
    EXPECT_EQ(cards("9♥#10 3♠ 4♦"), cards("9♥ 3♠ 4♦", 10));
    // Each "#n" restarts the count, and "SJ#0" shows that id 0 is allowed.
    EXPECT_EQ(ids(cards("3♠#20 3♥ 9♠#30 9♥ SJ#0")), (std::vector<int>{20, 21, 30, 31, 0}));
    // copies repeats one card with ids counting up from its own (61, 62, 63), while the names stay
    // the same.
    EXPECT_EQ(ids(testcards::copies(3, card("6♦#61"))), (std::vector<int>{61, 62, 63}));
    EXPECT_EQ(testcards::names(testcards::copies(3, card("6♦#61"))), "6♦ 6♦ 6♦");
}

TEST(CardNotation, TheTypedFormIsTheSameCard)
{
    // The typed form takes Rank, Suit and id in that order and builds the same value as the text;
    // Rank(3 + 4) is rank 7.
    EXPECT_EQ(card(Rank::King, Suit::Diamonds, 12), card("K♦#12"));
    EXPECT_EQ(card(Rank::BigJoker, Suit::None, 20), card("BJ#20"));
    EXPECT_EQ(card(Rank(3 + 4), Suit::Hearts, 1), card("7♥"));
}

// Suit and rank are types of their own: a swapped pair, or plain ints, are
// not a card.
template <typename A, typename B>
concept MakesACard = requires(A a, B b) { testcards::card(a, b, 1); };
static_assert(MakesACard<Rank, Suit>);
static_assert(!MakesACard<Suit, Rank>);
static_assert(!MakesACard<int, int>);

TEST(CardNotation, NamesWriteBackWhatWasRead)
{
    const std::string text = "K♦ 3♠ 5♥ 10♣ A♠ 2♥ SJ BJ";
    // Names write every card back in the written form, and ASCII suits come back as symbols. An
    // unknown rank prints as "?", and a joker rank with a suit bit prints the joker name followed
    // by "?".
    EXPECT_EQ(testcards::names(cards(text)), text);
    EXPECT_EQ(testcards::names(cards("Kd 3s 5h 10c")), "K♦ 3♠ 5♥ 10♣");
    EXPECT_EQ(testcards::cardName(rules::makeCard(rules::Suit::Diamonds, 1)), "?♦");
    EXPECT_EQ(testcards::cardName(rules::makeCard(rules::Suit::Hearts, rules::Rank::SmallJoker)), "SJ?");
}

TEST(CardNotation, RefusesWhatItCannotRead)
{
    // Refused inputs: digit ranks outside 3–10 (1, 11, 15), a rank or suit alone, an unknown suit
    // letter, an empty or non-numeric id, id 256, a suit after a joker, and a negative id even on
    // a later card.
    for (const char* bad : {"1♦", "11♥", "15♠", "K", "♦", "Kx", "K♦#", "K♦#x", "K♦#256", "SJ♦", "K♦ K♦#-1"})
        EXPECT_THROW(cards(bad), std::invalid_argument) << bad;
    // card reads exactly one token, so two tokens or an empty string throw.
    EXPECT_THROW(card("K♦ K♣"), std::invalid_argument);
    EXPECT_THROW(card(""), std::invalid_argument);
}

}  // namespace
