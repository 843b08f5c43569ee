// A table view that shows nothing and remembers what the game flow asked of
// it, so the game's rules can be checked without a window.
#pragma once

#include "ui/table_view.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// Every override either does nothing or stores its argument in a public field, so a test drives
// the game flow and then reads these fields directly; nothing is reset between calls except by the
// matching override.
class FakeTableView : public client::TableView {
public:
    // What each seat shows: the player (empty name line: an empty seat) and
    // the ready mark.
    std::array<SeatPlayer, 4> seats{};
    // Holds the on flag of the latest showReady call for each seat; a later call overwrites it
    // rather than accumulating.
    std::array<bool, 4> ready{};
    // Each seat keeps only the text of the most recent showCoins or showLevel call, so a test sees
    // the final value, not the sequence.
    std::array<QString, 4> coins, levels;
    QString statusLine, welcomeLine;
    client::ScoreSheet scoreSheet;
    // One entry per addHeroRow call, in call order; the row's name argument is dropped and only
    // the four amounts are kept.
    std::vector<std::array<QString, 4>> heroRows;
    // Each counter starts at zero and counts calls: clearTable, comeForward and makeWay increment
    // their own counter.
    int tablesCleared = 0, timesForward = 0, timesMadeWay = 0;
    // Set by showScoreBoard and showHeroBoard and never cleared here, not even by clearBoards, so
    // they record that a board was shown at some point.
    bool scoreBoardShown = false, heroBoardShown = false;
    // Mirrors the argument of the latest showStartButton call.
    bool startShowsContinue = false;

    void showPlayer(int p, const SeatPlayer& player) override { seats[p] = player; }
    // Resets the seat to a value-initialized SeatPlayer, the same state as a seat that was never
    // shown.
    void clearSeat(int p) override { seats[p] = {}; }
    void showReady(int p, bool on) override { ready[p] = on; }
    void hideBubble(int) override {}
    void showTrickPoints(int, int) override {}
    void comeForward() override { ++timesForward; }
    void takeFocus() override {}
    void makeWay() override { ++timesMadeWay; }
    void showTurnClock(int, int) override {}
    void showClockSeconds(int, bool) override {}
    void hideClock() override {}
    void offerTurnButtons() override {}
    void hideTurnButtons() override {}
    void showStartButton(bool continuing) override { startShowsContinue = continuing; }
    void lightChatHistoryButton(bool) override {}
    void showHeroBoard() override { heroBoardShown = true; }
    void showScoreBoard() override { scoreBoardShown = true; }
    void clearBoards() override {}
    void closeExitDialog() override {}
    void setStatusLine(const QString& line) override { statusLine = line; }
    void setWelcomeLine(const QString& line) override { welcomeLine = line; }
    // Empties both system lines together; seats, ready marks and the other fields stay as they
    // were.
    void clearSystemLists() override { statusLine.clear(), welcomeLine.clear(); }
    void showInMessageRows(const QString&) override {}
    void addToChatHistory(const QStringList&) override {}
    void showAdvertisementPage(const QString&) override {}

    void clearTable() override { ++tablesCleared; }
    // Reports success unconditionally, as showPlayedRow does, so the game flow never takes its
    // refused-draw path under this fake.
    bool showCardFace(int, int, rules::CardValue) override { return true; }
    void showHand(const std::vector<client::HandPicture>&) override {}
    void placeHand(const std::vector<client::HandPicture>&) override {}
    bool showPlayedRow(int, const std::vector<client::CardPicture>&) override { return true; }
    void hideCards(int, const std::vector<int>&) override {}
    void showCards(int, const std::vector<int>&) override {}
    void showStack(int, int) override {}
    void hideStack(int) override {}
    void showPlaceBadge(int, int) override {}
    void clearStacksAndBadges() override {}
    void showTrickPointBadges(bool) override {}
    void offerHandButtons() override {}
    void withdrawTurnButtons() override {}
    void showReadyClock(int) override {}
    void startTrickPreview() override {}
    void showIllegalPlayNotice() override {}
    void hideIllegalPlayNotice() override {}
    void showScoreSheet(const client::ScoreSheet& sheet) override { scoreSheet = sheet; }
    // The row's name is ignored; only the amounts reach heroRows.
    void addHeroRow(const QString&, const std::array<QString, 4>& amounts) override { heroRows.push_back(amounts); }
    void showCoins(int p, const QString& text) override { coins[p] = text; }
    void showLevel(int p, const QString& text) override { levels[p] = text; }
};
