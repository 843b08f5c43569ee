// The lobby window driven in-process: its buttons, its refusals and its log.
// The lobby listens on the test thread, so messages reach it by post only
// (a blocking send to the same thread could not be answered); the client
// window it talks to is a receiver in another thread.

#include "lobbywindow.h"

#include "link_test_support.h"
#include "wait.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace platform;
using linktest::Call;
using linktest::Receiver;
using ListenResult = WindowLinkServer::ListenResult;

namespace {

// Fixture for tests that drive the lobby window in-process. Members are built in declaration
// order, so runtime and files exist before window, and window is destroyed first.
class LobbyWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The window must be listening, or every post to "Harrowmead" in the tests would fail.
        ASSERT_EQ(window.listen(), ListenResult::Listening);
        window.setClientProgram(FAKE_CLIENT_PATH);
        // Child processes inherit this environment, so a client the window starts writes into this
        // test's temporary directory.
        qputenv("FAKE_CLIENT_OUT", clientOut().toLocal8Bit());
        // With no actions, the fake client records its arguments and exits at once.
        qputenv("FAKE_CLIENT_ACTIONS", "");
    }

    QString clientOut() const { return files.filePath("client.out"); }

    // Reads the "log" list widget row by row. Each row is one log line, prefixed by its time.
    QStringList logLines() const {
        QStringList lines;
        auto* list = window.findChild<QListWidget*>("log");
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
        return lines;
    }

    // Uses a substring match because every log line starts with a time.
    bool logHas(const QString& text) const {
        const QStringList lines = logLines();
        return std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(text); });
    }

    // Buttons are found by object name, so renaming one in the window breaks the click silently
    // with a null widget.
    void click(const char* name) { QTest::mouseClick(window.findChild<QPushButton*>(name), Qt::LeftButton); }

    QString status() const { return window.findChild<QLabel*>("status")->text(); }

    linktest::PrivateRuntimeDir runtime;
    QTemporaryDir files;
    lobby::LobbyWindow window;
};

lobby::SeatFields goodSeat() {
    lobby::SeatFields f;
    f.account = "alice";
    f.key = "SECRETKEY";
    f.location = "上海";
    return f;
}

}  // namespace

// The client is a Receiver on "Brisvane" running in another thread. The four buttons must arrive
// as posts with zero parameters, in click order.
TEST_F(LobbyWindowTest, RequestButtonsPostToTheClientWindow) {
    Receiver client("Brisvane");
    ASSERT_EQ(client.listen(), ListenResult::Listening);
    for (const char* button : {"send22", "send771", "send1024", "send1125"})
        click(button);
    // Posts are asynchronous, so the test waits for all four before comparing.
    ASSERT_TRUE(client.waitForCalls(4));
    EXPECT_EQ(client.calls(), (std::vector<Call>{{22, 0, 0}, {771, 0, 0}, {1024, 0, 0}, {1125, 0, 0}}));
    EXPECT_TRUE(logHas("发出 22 重新连接"));
    EXPECT_TRUE(logHas("发出 1125 查询牌局状态"));
}

// With no "Brisvane" listener, sendRequest returns false and logs the failure instead of failing
// silently.
TEST_F(LobbyWindowTest, ARequestWithoutAClientSaysSo) {
    EXPECT_FALSE(window.sendRequest(771));
    EXPECT_TRUE(logHas("未找到客户端窗口，未能发出 771"));
}

TEST_F(LobbyWindowTest, MessagesToTheLobbyAreLoggedByNameAndSystemCommandsActOnTheWindow) {
    // The window must be shown, or minimizing it has no visible state to check.
    window.show();
    for (uint32_t message : {22u, 771u, 1126u, 1125u, 1127u, 1024u})
        ASSERT_TRUE(WindowLink::post("Harrowmead", message));
    // A WM_SYSCOMMAND with SC_MINIMIZE acts on the window and is logged with wParam in hex. The
    // wait also gives the event loop time to handle the earlier posts.
    ASSERT_TRUE(WindowLink::post("Harrowmead", WM_SYSCOMMAND, SC_MINIMIZE));
    ASSERT_TRUE(waitUntil([&] { return window.isMinimized(); }, 10000));
    const QStringList expected = {"收到 22 正在连接服务器（或登录被拒）", "收到 771 已连接服务器", "收到 1126 正在登录",
                                  "收到 1125 牌局进行中", "收到 1127 新一局开始", "收到 1024 已离开牌桌",
                                  "收到 274 最小化大厅窗口（wParam 0xf020，lParam 0x0）"};
    QStringList got = logLines();
    for (QString& line : got)
        line = line.section("  ", 1);  // without the time
    EXPECT_EQ(got, expected);

    ASSERT_TRUE(WindowLink::post("Harrowmead", WM_SYSCOMMAND, SC_RESTORE));
    EXPECT_TRUE(waitUntil([&] { return !window.isMinimized(); }, 10000));
}

// Each case breaks one field of a good seat. The refusal must name that field in the status text
// and never show the key.
TEST_F(LobbyWindowTest, SitDownRefusesFieldsWithBlanksOrDollarsAndStartsNothing) {
    struct Case {
        std::function<void(lobby::SeatFields&)> change;
        const char* field;
    };
    const Case cases[] = {
        {[](lobby::SeatFields& f) { f.account = "al ice"; }, "帐号"},
        {[](lobby::SeatFields& f) { f.key = "SECRET$KEY"; }, "登录密钥"},
        {[](lobby::SeatFields& f) { f.location = "上 海"; }, "位置"},
    };
    for (const Case& c : cases) {
        lobby::SeatFields f = goodSeat();
        c.change(f);
        window.setFields(f);
        EXPECT_FALSE(window.sitDown());
        EXPECT_TRUE(status().contains(QString::fromUtf8(c.field))) << status().toStdString();
        EXPECT_FALSE(status().contains("SECRET"));
    }
    // Gives a wrongly started client 100 ms to write its output before checking that nothing was
    // started.
    letEventsRun(100);
    EXPECT_FALSE(QFileInfo::exists(clientOut())) << "no client was started";
}

// The key and proxy password fields use password echo mode. The full line goes to the client, but
// only a masked copy reaches the log.
TEST_F(LobbyWindowTest, SitDownStartsTheClientWithTheCommandLineAndNeverLogsTheSecrets) {
    lobby::SeatFields f = goodSeat();
    f.proxyType = 5;
    f.proxyHost = "10.1.1.1";
    f.proxyPort = 1080;
    f.proxyUser = "pu";
    f.proxyPassword = "PROXYPASS";
    window.setFields(f);
    EXPECT_EQ(window.findChild<QLineEdit*>("key")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(window.findChild<QLineEdit*>("proxyPassword")->echoMode(), QLineEdit::Password);

    click("sitDown");
    // With no actions the fake client exits right away, and the window logs the exit.
    ASSERT_TRUE(waitUntil([&] { return logHas("客户端已退出"); }, 10000));
    QFile out(clientOut());
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    // The client got one argument: the whole line, including both secrets.
    EXPECT_EQ(QString::fromUtf8(out.readAll()),
              "1\nalice$SECRETKEY$127.0.0.1$6000$上海$5$10.1.1.1$1080$pu$PROXYPASS$\ndone\n");
    // The key and the proxy password appear as *** in the log.
    EXPECT_TRUE(logHas("启动客户端：alice$***$127.0.0.1$6000$上海$5$10.1.1.1$1080$pu$***$"));
    for (const QString& line : logLines())
        EXPECT_FALSE(line.contains("SECRETKEY") || line.contains("PROXYPASS")) << line.toStdString();
}

// When "Brisvane" already listens, sitDown posts 22 to it and returns true instead of starting a
// process.
TEST_F(LobbyWindowTest, SitDownWithAClientRunningAsksItToReconnect) {
    Receiver client("Brisvane");
    ASSERT_EQ(client.listen(), ListenResult::Listening);
    window.setFields(goodSeat());
    EXPECT_TRUE(window.sitDown());
    ASSERT_TRUE(client.waitForCalls(1));
    EXPECT_EQ(client.calls(), (std::vector<Call>{{22, 0, 0}}));
    letEventsRun(100);
    EXPECT_FALSE(QFileInfo::exists(clientOut())) << "no second client was started";
}

TEST_F(LobbyWindowTest, AMissingClientProgramIsReported) {
    window.setClientProgram(files.filePath("no-such-client"));
    window.setFields(goodSeat());
    QString reason;
    // Connected before sitDown, because the reason is read right after sitDown returns.
    QObject::connect(&window, &lobby::LobbyWindow::clientFailedToStart, [&](const QString& r) { reason = r; });
    EXPECT_FALSE(window.sitDown());
    EXPECT_TRUE(reason.contains("no-such-client"));
    EXPECT_TRUE(status().contains("找不到客户端程序"));
}
