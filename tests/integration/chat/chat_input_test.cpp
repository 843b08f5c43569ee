// The chat box and the table's keys, driven with real key events on a client
// whose desktop is a recording seam. Frames are read straight from the
// OutRing: nothing here needs a server.
#include "client_harness.h"
#include "wait.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using client::ChatInput;
using client::TableWindow;

namespace {

// SetUp gives the local seat this mask; sent chat frames must carry it in byte 6.
constexpr std::uint8_t kLocalSeatMask = 4;

// The texts of the list's items, top to bottom.
QStringList lines(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Text committed by the desktop's input method, as when a Chinese word is
// chosen from the candidate list.
void commitThroughInputMethod(QWidget* widget, const QString& text)
{
    // Only a commit string, no pre-edit text: the box receives the whole word at once, as
    // input-method text rather than key events.
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(widget, &commit);
}

// A left-button press only, no release; the global position is derived from the widget-local
// point.
void pressOn(QWidget* widget, QPoint at)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

// A shown table whose local seat has kLocalSeatMask; everything else comes from ShownTableHarness.
class ChatInputTest : public ShownTableHarness {
protected:
    void SetUp() override
    {
        ShownTableHarness::SetUp();
        client->table.seats[0].seatMask = kLocalSeatMask;
    }

    ChatInput& chat() { return client->chatInput; }
    QLineEdit* box() { return w().Chat; }
    QListWidget* history() { return w().Talk->Text1; }

    // keyClicks sends one key event per character, so only characters with a key of their own can
    // be typed this way.
    void type(const QString& ascii) { QTest::keyClicks(box(), ascii); }
    void enter() { QTest::keyClick(box(), Qt::Key_Return); }

    // The frames waiting in the OutRing, taken out.
    std::vector<protocol::Frame> queued()
    {
        std::vector<protocol::Frame> out;
        while (client->pump.outRing.hasFrame())
            out.push_back(client->pump.outRing.takeFrame());
        return out;
    }

    void fillHistory(int n)
    {
        for (int i = 0; i < n; ++i)
            history()->addItem(QStringLiteral("line %1").arg(i));
    }
};

// The n bytes after the 16-byte header.
std::vector<std::uint8_t> payload(const protocol::Frame& f, std::size_t n)
{
    return std::vector<std::uint8_t>(f.bytes.begin() + 16, f.bytes.begin() + 16 + static_cast<long>(n));
}

// True also when from is at or past the frame's end.
bool zeroFrom(const protocol::Frame& f, std::size_t from)
{
    for (std::size_t i = from; i < f.bytes.size(); ++i)
        if (f.bytes[i] != 0)
            return false;
    return true;
}

// --- Enter and the flood gate --------------------------------------------------

TEST_F(ChatInputTest, EnterQueuesTheLineInTheWireEncodingWithTheLocalSeat)
{
    // Chinese from the input method first, then ASCII keys appended after it.
    commitThroughInputMethod(box(), QStringLiteral("你好"));
    type(QStringLiteral("ab"));
    ASSERT_EQ(box()->text(), QStringLiteral("你好ab"));

    enter();

    const auto frames = queued();
    ASSERT_EQ(frames.size(), 1u);
    const protocol::Frame& f = frames[0];
    EXPECT_EQ(f.bytes[3], 19);
    EXPECT_EQ(f.bytes[6], kLocalSeatMask);
    // Every header byte except the kind (3) and the seat (6) is zero.
    for (int i : {0, 1, 2, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15})
        EXPECT_EQ(f.bytes[i], 0) << "byte " << i;
    // 你 C4E3, 好 BAC3, then the two single bytes.
    EXPECT_EQ(payload(f, 6), (std::vector<std::uint8_t>{0xC4, 0xE3, 0xBA, 0xC3, 0x61, 0x62}));
    // Six payload bytes occupy offsets 16 to 21; everything from 22 on must be zero.
    EXPECT_TRUE(zeroFrom(f, 22));
    EXPECT_TRUE(box()->text().isEmpty());
    // Sending closes the gate and arms an 800 ms single-shot timer that reopens it.
    EXPECT_FALSE(chat().floodGateOpen());
    EXPECT_TRUE(chat().TimerChat->isActive());
    EXPECT_EQ(chat().TimerChat->interval(), 800);
    EXPECT_TRUE(chat().TimerChat->isSingleShot());
}

TEST_F(ChatInputTest, SecondEnterWithinTheGateIsRefusedAndTold)
{
    type(QStringLiteral("first"));
    enter();
    ASSERT_EQ(queued().size(), 1u);

    // Half a second later the timer has not fired yet: the gate is closed.
    type(QStringLiteral("second"));
    enter();
    EXPECT_TRUE(queued().empty());
    // The refused line is not queued, but the box is still cleared and the refusal is written to
    // the history.
    EXPECT_EQ(lines(history()), QStringList{QStringLiteral("（发送消息太快！）")});
    EXPECT_TRUE(box()->text().isEmpty());

    // The timer's tick opens the gate; the next line goes.
    chat().timerChatTick();
    EXPECT_FALSE(chat().TimerChat->isActive());
    type(QStringLiteral("third"));
    enter();
    const auto frames = queued();
    ASSERT_EQ(frames.size(), 1u);
    // Five letters plus one zero: checking six bytes confirms the text ends there.
    EXPECT_EQ(payload(frames[0], 6), (std::vector<std::uint8_t>{'t', 'h', 'i', 'r', 'd', 0}));
}

TEST_F(ChatInputTest, TheGateOpensByItselfAfterTheTimer)
{
    type(QStringLiteral("x"));
    enter();
    ASSERT_FALSE(chat().floodGateOpen());
    // The real 800 ms timer fires within the 5000 ms wait and reopens the gate.
    EXPECT_TRUE(waitUntil([&] { return chat().floodGateOpen(); }, 5000));
    EXPECT_FALSE(chat().TimerChat->isActive());
}

TEST_F(ChatInputTest, EnterOnAnEmptyBoxWhileTheGateIsClosedSaysNothing)
{
    type(QStringLiteral("x"));
    enter();
    // Discards the first line's frame so the check below sees only what the second Enter queued.
    queued();
    enter();
    EXPECT_EQ(history()->count(), 0);
    EXPECT_TRUE(queued().empty());
}

TEST_F(ChatInputTest, TheTooFastLineScrollsTheHistoryToItsEnd)
{
    // Sixty lines make the list scroll; showing Talk and processing events gives the list real
    // geometry before it is scrolled to the top.
    fillHistory(60);
    w().Talk->show();
    history()->scrollToTop();
    QCoreApplication::processEvents();
    type(QStringLiteral("x"));
    enter();
    type(QStringLiteral("y"));
    enter();
    QCoreApplication::processEvents();
    // Sixty lines plus the refusal: the sent line "x" itself is not added to the history.
    ASSERT_EQ(history()->count(), 61);
    QListWidgetItem* last = history()->item(60);
    EXPECT_EQ(last->text(), QStringLiteral("（发送消息太快！）"));
    // The refusal line is inside the viewport and the first line is not, so the list scrolled to
    // its end.
    EXPECT_TRUE(history()->visualItemRect(last).intersects(history()->viewport()->rect()));
    EXPECT_FALSE(history()->visualItemRect(history()->item(0)).intersects(history()->viewport()->rect()));
}

TEST_F(ChatInputTest, SpectatorEnterDoesNothingAtAll)
{
    // As a spectator Enter neither sends, clears the box nor touches the gate.
    client->params.spectator = true;
    type(QStringLiteral("hi"));
    enter();
    enter();
    EXPECT_TRUE(queued().empty());
    EXPECT_EQ(history()->count(), 0);
    EXPECT_EQ(box()->text(), QStringLiteral("hi"));
    EXPECT_TRUE(chat().floodGateOpen());
    EXPECT_FALSE(chat().TimerChat->isActive());
}

TEST_F(ChatInputTest, TheSendButtonSkipsTheGate)
{
    type(QStringLiteral("a"));
    enter();
    type(QStringLiteral("b"));
    // The Send button queues the line although Enter just closed the gate, and writes no refusal.
    client->controls.clickBottomBar(client::BtnSend);
    EXPECT_EQ(queued().size(), 2u);
    EXPECT_EQ(history()->count(), 0);
}

// --- The hidden word -------------------------------------------------------------

struct WordCase {
    const char* typed;
    std::vector<std::uint8_t> sent;  // payload bytes, then zeros
    // Whether away mode is still on after the line is sent.
    bool awayAfter;
    // turnTimeLimit after the line is sent; the test sets it to 0 first.
    int limitAfter;
};

// Lets gtest name a failing case by the text typed.
std::ostream& operator<<(std::ostream& os, const WordCase& c) { return os << c.typed; }

class HiddenWord : public ChatInputTest, public ::testing::WithParamInterface<WordCase> {};

// With away on and a limit of 0, only the exact lower-case word is replaced by the fixed line and
// turns away off with a limit of 10; any other spelling is sent as typed and leaves both alone.
TEST_P(HiddenWord, EndsAwayModeOnlyWhenTypedExactly)
{
    const WordCase& c = GetParam();
    client->table.away = true;
    client->table.turnTimeLimit = 0;
    type(QString::fromLatin1(c.typed));
    enter();
    const auto frames = queued();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(payload(frames[0], c.sent.size()), c.sent);
    // Nothing follows the expected bytes but zeros.
    EXPECT_TRUE(zeroFrom(frames[0], 16 + c.sent.size()));
    EXPECT_EQ(client->table.away, c.awayAfter);
    EXPECT_EQ(client->table.turnTimeLimit, c.limitAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Words, HiddenWord,
    ::testing::Values(
        // "想睡觉啦! Zzz..." in the wire encoding.
        WordCase{"tovinhalje",
                 {0xCF, 0xEB, 0xCB, 0xAF, 0xBE, 0xF5, 0xC0, 0xB2, '!', ' ', 'Z', 'z', 'z', '.', '.', '.'},
                 false,
                 10},
        WordCase{"Tovinhalje", {'T', 'o', 'v', 'i', 'n', 'h', 'a', 'l', 'j', 'e'}, true, 0},
        WordCase{"tovinhalje ", {'t', 'o', 'v', 'i', 'n', 'h', 'a', 'l', 'j', 'e', ' '}, true, 0}));

// --- The history limit -----------------------------------------------------------

struct LimitCase {
    int linesBefore;
    int linesAfter;
};

std::ostream& operator<<(std::ostream& os, const LimitCase& c) { return os << c.linesBefore << " lines"; }

class HistoryLimit : public ChatInputTest, public ::testing::WithParamInterface<LimitCase> {};

// The check runs on the next key in the box: 100 lines stay, 101 are all cleared, and the key
// itself still reaches the box.
TEST_P(HistoryLimit, NextKeyInTheBoxClearsAListPastOneHundredLines)
{
    fillHistory(GetParam().linesBefore);
    type(QStringLiteral("a"));
    EXPECT_EQ(history()->count(), GetParam().linesAfter);
    EXPECT_EQ(box()->text(), QStringLiteral("a"));
}

// A commit from the input method triggers the same check as a key.
TEST_P(HistoryLimit, ALineFromTheInputMethodCountsAsAKey)
{
    fillHistory(GetParam().linesBefore);
    commitThroughInputMethod(box(), QStringLiteral("你好"));
    EXPECT_EQ(history()->count(), GetParam().linesAfter);
    EXPECT_EQ(box()->text(), QStringLiteral("你好"));
}

INSTANTIATE_TEST_SUITE_P(Lines, HistoryLimit, ::testing::Values(LimitCase{100, 100}, LimitCase{101, 0}));

// Even a spectator's Enter, which sends nothing, clears a history past 100 lines.
TEST_F(ChatInputTest, SpectatorKeysStillKeepTheHistoryShort)
{
    client->params.spectator = true;
    fillHistory(101);
    enter();
    EXPECT_EQ(history()->count(), 0);
}

// --- Escape and the Alt-then-C sequence --------------------------------------------

TEST_F(ChatInputTest, EscapeOnTheTableTogglesTheExitDialog)
{
    // With a hand in progress the dialog shows Label2.
    client->table.handInProgress = true;
    QTest::keyClick(w().Pic1, Qt::Key_Escape);
    ASSERT_TRUE(w().frmExit->isVisible());
    EXPECT_FALSE(w().frmExit->Label2->isHidden());
    QTest::keyClick(w().Pic1, Qt::Key_Escape);
    EXPECT_FALSE(w().frmExit->isVisible());
}

// In the chat box Escape, Alt and C are plain typing: no dialog, no chat window, the box holds "c"
// and no Alt is remembered.
TEST_F(ChatInputTest, TableKeysTypedInTheChatBoxStayInTheBox)
{
    QTest::keyClick(box(), Qt::Key_Escape);
    QTest::keyClick(box(), Qt::Key_Alt);
    QTest::keyClick(box(), Qt::Key_C);
    EXPECT_FALSE(w().frmExit->isVisible());
    EXPECT_FALSE(w().Talk->isVisible());
    EXPECT_EQ(box()->text(), QStringLiteral("c"));
    EXPECT_FALSE(chat().altSeen());
}

struct SequenceCase {
    const char* name;
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
    bool opens;
};

std::ostream& operator<<(std::ostream& os, const SequenceCase& c) { return os << c.name; }

class AltThenC : public ChatInputTest, public ::testing::WithParamInterface<SequenceCase> {};

// The keys go to the table surface. The opened chat window sits at 30% of the table's width and
// 66% of its height: a table at (0,0), 1000×600, gives (300,396).
TEST_P(AltThenC, OnTheTable)
{
    for (const auto& [key, modifiers] : GetParam().keys)
        QTest::keyClick(w().Pic1, key, modifiers);
    EXPECT_EQ(w().Talk->isVisible(), GetParam().opens);
    if (GetParam().opens) {
        const QRect table = w().mainRect();
        EXPECT_EQ(w().Talk->pos(), QPoint(table.x() + int(0.3 * table.width()), table.y() + int(0.66 * table.height())));
        // Opening the window clears both remembered keys, so the sequence starts over.
        EXPECT_FALSE(chat().altSeen());
        EXPECT_FALSE(chat().cSeen());
    }
}

// With the chat window already shown, the same keys sent to the history list close it instead.
TEST_P(AltThenC, FromTheHistoryList)
{
    w().Talk->show();
    for (const auto& [key, modifiers] : GetParam().keys)
        QTest::keyClick(history(), key, modifiers);
    EXPECT_EQ(w().Talk->isVisible(), !GetParam().opens);
}

const Qt::KeyboardModifiers kNone = Qt::NoModifier;

// Alt released then C, or C with Alt held, opens; any other key between them, or either key alone,
// does not.
INSTANTIATE_TEST_SUITE_P(
    Keys, AltThenC,
    ::testing::Values(SequenceCase{"AltReleasedThenC", {{Qt::Key_Alt, kNone}, {Qt::Key_C, kNone}}, true},
                      SequenceCase{"AltHeldWithC", {{Qt::Key_C, Qt::AltModifier}}, true},
                      SequenceCase{"AltOtherKeyC", {{Qt::Key_Alt, kNone}, {Qt::Key_X, kNone}, {Qt::Key_C, kNone}}, false},
                      SequenceCase{"AltEscapeC", {{Qt::Key_Alt, kNone}, {Qt::Key_Escape, kNone}, {Qt::Key_C, kNone}}, false},
                      SequenceCase{"COnly", {{Qt::Key_C, kNone}}, false},
                      SequenceCase{"AltOnly", {{Qt::Key_Alt, kNone}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChatInputTest, AltCOpensFromTheTableAndClosesFromTheList)
{
    QTest::keyClick(w().Pic1, Qt::Key_Alt);
    QTest::keyClick(w().Pic1, Qt::Key_C);
    ASSERT_TRUE(w().Talk->isVisible());
    QTest::keyClick(history(), Qt::Key_Alt);
    QTest::keyClick(history(), Qt::Key_C);
    EXPECT_FALSE(w().Talk->isVisible());
}

// Alt on the table and C on the list still complete one sequence, so both widgets share the
// remembered Alt.
TEST_F(ChatInputTest, TheTableAndTheListShareTheSequence)
{
    w().Talk->show();
    QTest::keyClick(w().Pic1, Qt::Key_Alt);
    QTest::keyClick(history(), Qt::Key_C);
    EXPECT_FALSE(w().Talk->isVisible());
}

// --- The boss key ------------------------------------------------------------------

struct BossCase {
    const char* name;
    QWidget* (*target)(TableWindow&);
};

std::ostream& operator<<(std::ostream& os, const BossCase& c) { return os << c.name; }

class BossKey : public ChatInputTest, public ::testing::WithParamInterface<BossCase> {
protected:
    // The seven floating windows F1 must hide.
    std::vector<QWidget*> floating()
    {
        return {w().Information, w().Talk, w().VosSet, w().frmExit, w().Hero, w().Score, w().ChuPai};
    }
};

TEST_P(BossKey, HidesEverythingAndEntersAwayMode)
{
    for (QWidget* f : floating())
        f->show();
    // Counted first so the check below requires exactly one more minimise command.
    const int lobbyMinimised = services.sysCommands(platform::SC_MINIMIZE);

    QTest::keyClick(GetParam().target(w()), Qt::Key_F1);

    for (QWidget* f : floating())
        EXPECT_FALSE(f->isVisible()) << f->windowTitle().toStdString();
    // frmExit must be unloaded, not merely invisible.
    EXPECT_FALSE(w().frmExit->loaded());  // closed, not only hidden
    EXPECT_TRUE(client->table.away);
    EXPECT_EQ(client->table.turnTimeLimit, 0);
    EXPECT_TRUE(client->table.bossKey);
    EXPECT_TRUE(w().isMinimized());
    EXPECT_EQ(services.sysCommands(platform::SC_MINIMIZE), lobbyMinimised + 1);
    EXPECT_FALSE(services.ended);

    // Back at the table: restoring the window ends away mode.
    w().showNormal();
    QCoreApplication::processEvents();
    EXPECT_FALSE(client->table.away);
    EXPECT_EQ(client->table.turnTimeLimit, 10);
    EXPECT_FALSE(client->table.bossKey);
}

INSTANTIATE_TEST_SUITE_P(
    Places, BossKey,
    ::testing::Values(BossCase{"ChatBox", [](TableWindow& t) -> QWidget* { return t.Chat; }},
                      BossCase{"TableSurface", [](TableWindow& t) -> QWidget* { return t.Pic1; }},
                      BossCase{"Background", [](TableWindow& t) -> QWidget* { return &t; }}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a lobby the boss key still sets away mode, then ends the program.
TEST_F(ChatInputTest, BossKeyWithoutALobbyEndsTheProgram)
{
    services.lobbyPresent = false;
    QTest::keyClick(w().Pic1, Qt::Key_F1);
    EXPECT_TRUE(client->table.away);
    EXPECT_TRUE(services.ended);
}

// On the window background only F1 acts; Escape and Alt then C change nothing.
TEST_F(ChatInputTest, OtherKeysOnTheBackgroundDoNothing)
{
    QTest::keyClick(&w(), Qt::Key_Escape);
    QTest::keyClick(&w(), Qt::Key_Alt);
    QTest::keyClick(&w(), Qt::Key_C);
    EXPECT_FALSE(w().frmExit->isVisible());
    EXPECT_FALSE(w().Talk->isVisible());
    EXPECT_FALSE(client->table.away);
}

// --- Focus -----------------------------------------------------------------------

TEST_F(ChatInputTest, ThePressOnTheBareTableTakesTheKeyboardAndActivationGivesItBack)
{
    box()->setFocus();
    // A press on a bottom-bar button leaves the keyboard in the chat box.
    pressOn(w().AnNiu[client::BtnScore], QPoint(3, 3));
    EXPECT_EQ(w().focusWidget(), box());

    // A press on the table surface takes the keyboard from the chat box.
    pressOn(w().Pic1, QPoint(w().Pic1->width() / 2, w().Pic1->height() / 3));
    EXPECT_EQ(w().focusWidget(), w().Pic1);

    // Activating the window gives the keyboard back to the chat box.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&w(), &activate);
    EXPECT_EQ(w().focusWidget(), box());
}

}  // namespace
