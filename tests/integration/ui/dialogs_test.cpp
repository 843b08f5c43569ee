// The floating windows: the exit dialog and its warning rule, the
// information card, the settings window's confirm and cancel, dragging the
// score board and centring over the table.
#include "client_harness.h"
#include "mouse_events.h"
#include "table_fixture.h"

#include "ui/sound.h"
#include "ui/sound_recording.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using client::SoundSettings;
using client::TableWindow;

namespace {

// Adds nothing to ShownTableHarness; it gives these tests their own fixture name and supplies
// client, services and w().
class Dialogs : public ShownTableHarness {};

// --- exit dialog ------------------------------------------------------------------

struct WarningCase {
    // Used both when printing a failing case and as the generated test name, so it must be a valid
    // test-name identifier.
    const char* name;
    bool handInProgress;
    bool spectator;
    // Whether the running-away line Label2 is expected to be visible once the dialog opens.
    bool warning;
};

std::ostream& operator<<(std::ostream& os, const WarningCase& c) { return os << c.name; }

class ExitWarning : public Dialogs, public ::testing::WithParamInterface<WarningCase> {};

TEST_P(ExitWarning, ShowsTheRunningAwayWarningOnlyDuringAHandOfAPlayer)
{
    const WarningCase& c = GetParam();
    // The hand and spectator state are set before the button is pressed, because the dialog
    // decides the warning when it opens.
    client->table.handInProgress = c.handInProgress;
    client->params.spectator = c.spectator;
    client->controls.clickBottomBar(client::BtnExit);
    ASSERT_TRUE(w().frmExit->isVisible());
    EXPECT_EQ(w().frmExit->Label2->isVisible(), c.warning);
    EXPECT_EQ(w().frmExit->windowTitle(), QStringLiteral("退出"));
    EXPECT_EQ(w().frmExit->Label1->text(), QStringLiteral("您真的要退出吗？"));
    EXPECT_EQ(w().frmExit->Label2->text(), QStringLiteral("游戏正在进行，逃跑会扣分！"));
    // The same button closes it again.
    client->controls.clickBottomBar(client::BtnExit);
    EXPECT_FALSE(w().frmExit->isVisible());
}

// Of the four cases, only a player during a hand gets the warning; a spectator never does, with or
// without a hand.
INSTANTIATE_TEST_SUITE_P(Rule, ExitWarning,
                         ::testing::Values(WarningCase{"between_games", false, false, false},
                                           WarningCase{"during_a_hand", true, false, true},
                                           WarningCase{"spectator_during_a_hand", true, true, false},
                                           WarningCase{"spectator_between_games", false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The hand state changes between two openings of the dialog, and the warning line follows the new
// state, so the check runs on every opening.
TEST_F(Dialogs, ExitWarningFollowsTheHandEachTimeTheDialogOpens)
{
    client->table.handInProgress = true;
    client->controls.toggleExitDialog();
    EXPECT_TRUE(w().frmExit->Label2->isVisible());
    client->controls.toggleExitDialog();
    client->table.handInProgress = false;
    client->controls.toggleExitDialog();
    EXPECT_FALSE(w().frmExit->Label2->isVisible());
}

TEST_F(Dialogs, ExitDialogOpensCentredOverTheTableWithItsButtons)
{
    // 1.40625 is 1080 / 768, so the 65 x 30 button is expected near 91 x 42 pixels here, with a
    // tolerance of one pixel for rounding.
    fixture::layOut(w(), {1920, 1080});
    client->controls.toggleExitDialog();
    const QRect main = w().mainRect();
    EXPECT_EQ(w().frmExit->geometry().center(), main.center());
    EXPECT_EQ(w().frmExit->pbCloseMe->pictureNumber(), 170);
    EXPECT_EQ(w().frmExit->pbCancel->pictureNumber(), 172);
    // 65 x 30 of the design, at the table's zoom on this screen.
    EXPECT_NEAR(w().frmExit->pbCloseMe->width(), 65 * 1.40625, 1.0);
    EXPECT_NEAR(w().frmExit->pbCloseMe->height(), 30 * 1.40625, 1.0);
}

TEST_F(Dialogs, ConfirmingTheExitLeavesTheTableAndRestoresTheLobby)
{
    client->controls.toggleExitDialog();
    // The count is taken before the click, so exactly one restore must come from confirming the
    // exit.
    const int restores = services.sysCommands(platform::SC_RESTORE);
    mouse::click(w().frmExit->pbCloseMe);
    // With the lobby present, confirming minimises the table and restores the lobby instead of
    // ending the program.
    EXPECT_FALSE(services.ended);
    EXPECT_TRUE(w().isMinimized());
    EXPECT_EQ(services.sysCommands(platform::SC_RESTORE), restores + 1);
    EXPECT_FALSE(w().frmExit->isVisible());
    // The dialog is unloaded, not merely hidden.
    EXPECT_FALSE(w().frmExit->loaded());
}

TEST_F(Dialogs, ConfirmingTheExitWithoutALobbyEndsTheProgram)
{
    client->controls.toggleExitDialog();
    // The lobby is removed after the dialog opens, so whether a lobby exists is checked when the
    // exit is confirmed, not when the dialog opens.
    services.lobbyPresent = false;
    client->controls.confirmExit();
    EXPECT_TRUE(services.ended);
}

TEST_F(Dialogs, CancelClosesTheDialogAndNothingElse)
{
    client->controls.toggleExitDialog();
    client->controls.cancelExit();
    EXPECT_FALSE(w().frmExit->isVisible());
    EXPECT_FALSE(w().isMinimized());
    // Cancelling sends no restore command at all and leaves the table window as it was.
    EXPECT_EQ(services.sysCommands(platform::SC_RESTORE), 0);
}

// --- information card ---------------------------------------------------------------

TEST_F(Dialogs, InformationCardDoesNotShowForAnEmptySeat)
{
    client->controls.hoverHead(2);
    EXPECT_FALSE(w().Information->isVisible());
    client->controls.hoverHead(7);  // no such position
    EXPECT_FALSE(w().Information->isVisible());
}

TEST_F(Dialogs, InformationCardShowsThePlayerBesideTheHead)
{
    protocol::PlayerInfo& info = client->table.players[3];
    // A nickname with markup is expected back unchanged, and every value label uses plain text, so
    // the tags are shown as typed rather than rendered.
    info.nickname = QStringLiteral("<b>北风</b>");
    info.isMale = 0;
    info.location = QStringLiteral("杭州");
    info.points = 1520.5;
    info.credit = 100;
    info.loginCount = 321;
    info.dropCount = 2;
    info.winCount = 150;
    info.lossCount = 97;
    client->controls.hoverHead(3);
    ASSERT_TRUE(w().Information->isVisible());
    // isMale 0 shows as "女", and points 1520.5 keeps its fraction.
    const QStringList expected = {"<b>北风</b>", "女", "杭州", "1520.5", "100", "321", "2", "150", "97"};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(w().Information->Inf[i]->text(), expected[i]) << i;
        EXPECT_EQ(w().Information->Inf[i]->textFormat(), Qt::PlainText);
    }
    const QRect main = w().mainRect();
    // The card goes two thirds across and 11% down the table; for a 900 x 600 table that is an
    // offset of (600, 66).
    EXPECT_EQ(w().Information->pos(),
              main.topLeft() + QPoint((2 * main.width()) / 3, qRound(0.11 * main.height())));
    // A second hover while it is open changes nothing; the table closes it.
    info.nickname = QStringLiteral("other");
    client->controls.hoverHead(3);
    EXPECT_EQ(w().Information->Inf[0]->text(), expected[0]);
    client->controls.resetHover();
    EXPECT_FALSE(w().Information->isVisible());
}

TEST_F(Dialogs, InformationCardSizesEveryValueToTheTextItShows)
{
    // A short number first, then a longer one in the same label: the second
    // must not be shown in the width of the first.
    client->table.players[1].nickname = QStringLiteral("甲");
    client->table.players[1].points = 1520;
    client->table.players[2].nickname = QStringLiteral("乙乙乙乙乙乙");
    client->table.players[2].points = 100000;
    client->controls.hoverHead(1);
    ASSERT_TRUE(w().Information->isVisible());
    client->controls.resetHover();
    client->controls.hoverHead(2);
    ASSERT_TRUE(w().Information->isVisible());
    // Row 0 holds the nickname and row 3 the points; each must be at least as wide as its text and
    // end inside the card.
    for (int row : {0, 3}) {
        const QLabel* value = w().Information->Inf[row];
        EXPECT_GE(value->width(), value->fontMetrics().horizontalAdvance(value->text())) << value->text().toStdString();
        EXPECT_LE(value->geometry().right(), w().Information->width()) << row;
    }
    EXPECT_EQ(w().Information->Inf[3]->text(), QStringLiteral("100000"));
}

// --- sound settings -----------------------------------------------------------------

// Writes the smallest RIFF/WAVE file the sound module accepts.
void writeWave(const QString& path)
{
    QFile f(path);
    // A failed assertion here returns only from writeWave, and the missing file would then break
    // the tests that need the sound.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray data(100, '\0');
    QByteArray header;
    auto u32 = [&](quint32 v) { for (int i = 0; i < 4; ++i) header.append(char((v >> (8 * i)) & 0xFF)); };
    auto u16 = [&](quint16 v) { header.append(char(v & 0xFF)); header.append(char(v >> 8)); };
    header += "RIFF";
    // The RIFF size counts everything after its own field: 36 bytes of header plus the data.
    u32(36 + data.size());
    header += "WAVEfmt ";
    u32(16);
    // PCM format, one channel, 8000 samples per second, 16000 bytes per second (8000 x 1 channel x
    // 2 bytes), 2-byte blocks and 16 bits per sample; every value is written little-endian by the
    // two lambdas.
    u16(1);
    u16(1);
    u32(8000);
    u32(16000);
    u16(2);
    u16(16);
    header += "data";
    u32(data.size());
    // The 100 zero bytes of data are 50 silent samples.
    f.write(header + data);
}

class Settings : public Dialogs {
protected:
    void SetUp() override
    {
        Dialogs::SetUp();
        // The temporary media folder must exist before the music file is written into it.
        ASSERT_TRUE(media.isValid());
        QDir(media.path()).mkpath(QStringLiteral("music"));
        writeWave(media.filePath(QStringLiteral("music/majiang.wav")));
        // The client's own sound module, playing into the recording backend.
        recorder = soundBackend;
        sound = &client->sound;
        // The media root is set before the settings window opens, so the music file can be found
        // as soon as the music is switched on.
        sound->setMediaRoot(media.path());
        client->controls.toggleSettings();
        ASSERT_TRUE(settings()->isVisible());
    }
    SoundSettings* settings() { return w().VosSet; }
    std::array<bool, 4> state()
    {
        // The order matches the settings rows 0 to 3: background music, system sounds, function
        // sounds and the alternate table cloth, so state()[row] lines up with pressRow(row).
        return {sound->backgroundMusic(), sound->systemSounds(), sound->functionSounds(), w().alternateCloth()};
    }

    QTemporaryDir media;
    brisvane::RecordingSoundBackend* recorder = nullptr;
    brisvane::SoundModule* sound = nullptr;
};

struct PressCase {
    const char* name;
    // How many times each of the four rows is pressed before the window closes.
    std::array<int, 4> presses;
};

std::ostream& operator<<(std::ostream& os, const PressCase& c) { return os << c.name; }

class SettingsPresses : public Settings, public ::testing::WithParamInterface<PressCase> {};

TEST_P(SettingsPresses, CancelUndoesExactlyTheRowsPressedAnOddNumberOfTimes)
{
    const std::array<bool, 4> before = state();
    for (int row = 0; row < 4; ++row)
        for (int k = 0; k < GetParam().presses[row]; ++k)
            settings()->pressRow(row);
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(settings()->changed[row], GetParam().presses[row] % 2 == 1) << row;
    // Closing with 1 cancels, which must restore the four values taken before any press and clear
    // every changed mark.
    settings()->closeWith(1);
    EXPECT_FALSE(settings()->isVisible());
    EXPECT_EQ(state(), before);
    // The expected background name depends only on whether row 3 was pressed at all.
    EXPECT_EQ(w().tableBackground(), GetParam().presses[3] == 0 ? QStringLiteral("Pic2") : QStringLiteral("pic3"));
    for (bool mark : settings()->changed)
        EXPECT_FALSE(mark);
}

TEST_P(SettingsPresses, ConfirmKeepsEveryChange)
{
    const std::array<bool, 4> before = state();
    for (int row = 0; row < 4; ++row)
        for (int k = 0; k < GetParam().presses[row]; ++k)
            settings()->pressRow(row);
    // Closing with 0 confirms; with the mixed case {1, 2, 3, 0}, rows 0 and 2 end flipped and rows
    // 1 and 3 end where they began.
    settings()->closeWith(0);
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(state()[row], before[row] != (GetParam().presses[row] % 2 == 1)) << row;
}

INSTANTIATE_TEST_SUITE_P(Presses, SettingsPresses,
                         ::testing::Values(PressCase{"none", {0, 0, 0, 0}}, PressCase{"music_twice", {2, 0, 0, 0}},
                                           PressCase{"each_once", {1, 1, 1, 1}},
                                           PressCase{"mixed", {1, 2, 3, 0}}, PressCase{"colour_thrice", {0, 0, 2, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Settings, ButtonsShowWhatEachRowHolds)
{
    EXPECT_EQ(settings()->Command2[0]->pictureNumber(), 174);  // music on: the "off" label
    EXPECT_EQ(settings()->Command2[3]->pictureNumber(), 176);  // table colour false
    settings()->pressRow(0);
    settings()->pressRow(3);
    EXPECT_EQ(settings()->Command2[0]->pictureNumber(), 175);
    EXPECT_EQ(settings()->Command2[3]->pictureNumber(), 177);
    EXPECT_EQ(w().tableBackground(), QStringLiteral("pic4"));
    // Closed by the boss key and opened again: the buttons still tell the truth.
    settings()->close();
    client->controls.toggleSettings();
    EXPECT_EQ(settings()->Command2[0]->pictureNumber(), 175);
    EXPECT_EQ(settings()->Command2[3]->pictureNumber(), 177);
    // The second button sits 91 pixels to the right of the first, on the same row and at the same
    // 65 x 30 size.
    EXPECT_EQ(settings()->Command1[0]->geometry(), QRect(28, 264, 65, 30));
    EXPECT_EQ(settings()->Command1[1]->geometry(), QRect(28 + 91, 264, 65, 30));
}

TEST_F(Settings, MusicOffThenCancelRestartsTheTune)
{
    sound->setBackgroundMusic(true);
    // Music is switched on first, so the backend is looping the tune before the row is pressed.
    ASSERT_TRUE(recorder->looping());
    settings()->pressRow(0);
    EXPECT_FALSE(sound->backgroundMusic());
    EXPECT_TRUE(recorder->playing().isEmpty());
    // Clearing the recorded calls leaves only what the cancel itself does to be checked.
    recorder->clearCalls();
    settings()->closeWith(1);
    EXPECT_TRUE(sound->backgroundMusic());
    EXPECT_TRUE(recorder->looping());
    // Cancelling switches the music back on and starts the same file again in a loop.
    EXPECT_TRUE(recorder->playing().endsWith(QStringLiteral("music/majiang.wav")));
}

TEST_F(Settings, TableColourDoesNothingOnTheSmallSurface)
{
    // The window is hidden before the table is laid out again for 800 x 600, so it reopens for the
    // small surface.
    settings()->hide();
    fixture::layOut(w(), {800, 600});
    client->controls.toggleSettings();
    const int picture = settings()->Command2[3]->pictureNumber();
    // On this surface, pressing row 3 changes neither the cloth, the background nor the button's
    // picture.
    settings()->pressRow(3);
    EXPECT_FALSE(w().alternateCloth());
    EXPECT_EQ(w().tableBackground(), QStringLiteral("Pic2"));
    EXPECT_EQ(settings()->Command2[3]->pictureNumber(), picture);
    settings()->closeWith(1);
    EXPECT_FALSE(w().alternateCloth());
    EXPECT_EQ(w().tableBackground(), QStringLiteral("Pic2"));
}

TEST_F(Settings, OpensAtTheLowerRightOfTheTable)
{
    const QRect main = w().mainRect();
    // For a 1024 x 768 table at the origin and a 300 x 200 window, this gives (694, 498).
    EXPECT_EQ(settings()->pos(), main.topLeft() + QPoint(qRound(main.width() - 1.1 * settings()->width()),
                                                         qRound(main.height() - 1.35 * settings()->height())));
    client->controls.toggleSettings();
    EXPECT_FALSE(settings()->isVisible());
}

// --- boards -----------------------------------------------------------------------------

TEST_F(Dialogs, ScoreBoardIsDraggedByAnyPoint)
{
    client->controls.clickBottomBar(client::BtnScore);
    ASSERT_TRUE(w().Score->isVisible());
    EXPECT_EQ(w().Score->geometry().center(), w().mainRect().center());
    const QPoint start = w().Score->pos();
    const QPoint grab(300, 20);  // on the caption
    // Each event carries the position in the board and the matching screen position, taken from
    // where the board started.
    auto send = [&](QEvent::Type type, QPoint local, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(local), QPointF(start + local), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(w().Score, &e);
    };
    send(QEvent::MouseButtonPress, grab, Qt::LeftButton);
    // The move keeps the same position in the board but shifts the screen position by (-120, 45),
    // so the board must follow the pointer by exactly that offset.
    QMouseEvent move(QEvent::MouseMove, QPointF(grab), QPointF(start + grab + QPoint(-120, 45)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w().Score, &move);
    send(QEvent::MouseButtonRelease, grab, Qt::NoButton);
    EXPECT_EQ(w().Score->pos(), start + QPoint(-120, 45));
    // Hidden and shown again, it stays where it was put.
    client->controls.clickBottomBar(client::BtnScore);
    client->controls.clickBottomBar(client::BtnScore);
    EXPECT_EQ(w().Score->pos(), start + QPoint(-120, 45));
}

TEST_F(Dialogs, HeroBoardOpensWithTheLatestGamesInView)
{
    // Forty lines make the list taller than its view, so there is room to scroll.
    for (int i = 0; i < 40; ++i)
        w().Hero->Grade[1]->addItem(QString::number(i));
    client->controls.clickBottomBar(client::BtnHero);
    ASSERT_TRUE(w().Hero->isVisible());
    // Events are processed once so the scroll set up when the board opens has taken effect before
    // the bar is read.
    QCoreApplication::processEvents();
    // Scrolled as far towards the last line as the list goes.
    QScrollBar* bar = w().Hero->Grade[1]->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(w().Hero->Grade[0]->count(), 0);
    EXPECT_EQ(w().Hero->windowTitle(), QStringLiteral("英雄榜"));
    EXPECT_EQ(w().Score->windowTitle(), QStringLiteral("战绩板"));
}

// Columns of a rendered label holding any ink (the label drawn alone on black).
std::pair<bool, bool> inkAtEdges(QLabel* label)
{
    // The label is drawn alone on black, so any pixel with a grey level above 40 counts as ink.
    QImage image(label->size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    label->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    auto columnHasInk = [&](int x) {
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) > 40)
                return true;
        return false;
    };
    // The two outermost columns on each side are checked, and the pair reads left edge first, then
    // right edge.
    return {columnHasInk(0) || columnHasInk(1), columnHasInk(image.width() - 1) || columnHasInk(image.width() - 2)};
}

TEST_F(Dialogs, LongAccountNamesStayInsideTheirPlaces)
{
    // Sixteen wide letters are used as the longest name a label has to hold.
    const QString longName = QStringLiteral("wwwwwwwwwwwwwwww");  // 16 characters, the longest account
    client->controls.clickBottomBar(client::BtnScore);
    client->controls.clickBottomBar(client::BtnHero);
    // Board column heads are centred, so a spilling name reaches both edges;
    // the seat plates are left-aligned, so only the right edge.
    const struct {
        const char* place;
        QLabel* label;
        std::pair<bool, bool> inkAtEdges;
    } cases[] = {
        {"score board column", w().Score->ID[1], {false, false}},
        {"hero board column", w().Hero->ID[2], {false, false}},
        {"own seat plate", w().Nid[0], {true, false}},
        {"opposite seat plate", w().Nid[2], {true, false}},
    };
    for (const auto& c : cases) {
        // Each place is checked on its own so a failure names the label it came from.
        SCOPED_TRACE(c.place);
        c.label->setText(longName);
        EXPECT_EQ(c.label->text(), longName);  // cut only where it is drawn
        EXPECT_EQ(inkAtEdges(c.label), c.inkAtEdges);
    }
}

TEST_F(Dialogs, ChuPaiNoticeCentresItselfAndClosesOnItsLabel)
{
    w().ChuPai->show();
    // The notice centres itself over the table as soon as it is shown, without a separate call to
    // place it.
    EXPECT_EQ(w().ChuPai->geometry().center(), w().mainRect().center());
    EXPECT_EQ(w().ChuPai->windowTitle(), QStringLiteral("出牌非法"));
    // A click on its label is enough to close the notice.
    mouse::click(w().ChuPai->Label1);
    EXPECT_FALSE(w().ChuPai->isVisible());
}

TEST_F(Dialogs, TalkWindowClosesOnItsLabel)
{
    // The chat history opens through the controls, then a click on its label closes it.
    client->controls.toggleChatHistory();
    ASSERT_TRUE(w().Talk->isVisible());
    mouse::click(w().Talk->Label1);
    EXPECT_FALSE(w().Talk->isVisible());
}

}  // namespace
