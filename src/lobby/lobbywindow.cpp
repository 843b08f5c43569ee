/*
 * Builds the lobby's window, keeps the client process it starts, and logs the window-link messages
 * the lobby receives. The seat form feeds fields(), which sitDown turns into a command line
 * through buildSeatCommand. sitDown then either posts ReconnectRequest to a client window that
 * already exists or starts clientProgram_ with that line as its one argument. The request buttons
 * post their message to the client's window by title through sendRequest. Every message reaching
 * the lobby's link passes through windowProc, which writes it to the optional log file and the log
 * list before the default procedure handles it.
 */
#include "lobbywindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTime>
#include <QVBoxLayout>

namespace lobby {

namespace {

// Upper bound on the rows of the log list; addLog drops the oldest rows first.
constexpr int MaxLogLines = 2000;

// The widgets made here have no parent; the form and the layouts take them over when the
// constructor adds them.
QLineEdit* textField(const char* name, bool secret = false) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    if (secret)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

QSpinBox* numberField(const char* name, int minimum, int maximum) {
    auto* box = new QSpinBox;
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(minimum, maximum);
    return box;
}

}  // namespace

LobbyWindow::LobbyWindow(QWidget* parent)
    : QWidget(parent),
      link_(new platform::WindowLinkServer(LobbyTitle, this)),
      client_(new QProcess(this)),
      clientProgram_(QCoreApplication::applicationDirPath() + QStringLiteral("/brisvane")),
      account_(textField("account")),
      key_(textField("key", true)),
      serverHost_(textField("serverHost")),
      serverPort_(numberField("serverPort", 1, 65535)),
      location_(textField("location")),
      proxyType_(new QComboBox),
      proxyHost_(textField("proxyHost")),
      proxyPort_(numberField("proxyPort", 0, 65535)),
      proxyUser_(textField("proxyUser")),
      proxyPassword_(textField("proxyPassword", true)),
      spectator_(new QCheckBox(QStringLiteral("旁观"))),
      spectatorSeat_(numberField("spectatorSeat", 0, 2147483647)),
      status_(new QLabel),
      log_(new QListWidget) {
    setWindowTitle(LobbyTitle);
    proxyType_->setObjectName(QStringLiteral("proxyType"));
    // Each entry carries its proxy type as item data, which fields() reads back and setFields
    // looks up.
    proxyType_->addItem(QStringLiteral("0 直连"), 0);
    proxyType_->addItem(QStringLiteral("5 SOCKS5 代理"), 5);
    spectator_->setObjectName(QStringLiteral("spectator"));
    status_->setObjectName(QStringLiteral("status"));
    status_->setTextFormat(Qt::PlainText);
    status_->setWordWrap(true);
    log_->setObjectName(QStringLiteral("log"));

    auto* seat = new QGroupBox(QStringLiteral("入座信息"));
    auto* form = new QFormLayout(seat);
    form->addRow(QStringLiteral("帐号"), account_);
    form->addRow(QStringLiteral("登录密钥"), key_);
    form->addRow(QStringLiteral("服务器地址"), serverHost_);
    form->addRow(QStringLiteral("服务器端口"), serverPort_);
    form->addRow(QStringLiteral("位置"), location_);
    form->addRow(QStringLiteral("代理类型"), proxyType_);
    form->addRow(QStringLiteral("代理地址"), proxyHost_);
    form->addRow(QStringLiteral("代理端口"), proxyPort_);
    form->addRow(QStringLiteral("代理用户名"), proxyUser_);
    form->addRow(QStringLiteral("代理密码"), proxyPassword_);
    auto* spectatorRow = new QHBoxLayout;
    spectatorRow->addWidget(spectator_);
    spectatorRow->addWidget(new QLabel(QStringLiteral("座位号")));
    spectatorRow->addWidget(spectatorSeat_, 1);
    form->addRow(spectatorRow);

    auto* sitDownButton = new QPushButton(QStringLiteral("入座"));
    sitDownButton->setObjectName(QStringLiteral("sitDown"));
    sitDownButton->setDefault(true);
    connect(sitDownButton, &QPushButton::clicked, this, &LobbyWindow::sitDown);

    auto* requests = new QGroupBox(QStringLiteral("发给客户端"));
    auto* requestGrid = new QGridLayout(requests);
    int index = 0;
    // Two buttons per grid row: index 0 to 3 lands at (0,0), (0,1), (1,0) and (1,1).
    for (uint32_t message : {ReconnectRequest, LeaveUnlessPlayingRequest, LeaveNowRequest, QueryRequest}) {
        auto* button = new QPushButton(QStringLiteral("%1 %2").arg(message).arg(requestName(message)));
        button->setObjectName(QStringLiteral("send%1").arg(message));
        connect(button, &QPushButton::clicked, this, [this, message] { sendRequest(message); });
        requestGrid->addWidget(button, index / 2, index % 2);
        ++index;
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(seat);
    layout->addWidget(sitDownButton);
    layout->addWidget(status_);
    layout->addWidget(requests);
    layout->addWidget(new QLabel(QStringLiteral("消息记录")));
    layout->addWidget(log_, 1);

    // Proxy fields matter only with a proxy, the seat number only when watching.
    auto updateEnabled = [this] {
        const bool proxy = proxyType_->currentData().toInt() == 5;
        for (QWidget* w : {static_cast<QWidget*>(proxyHost_), static_cast<QWidget*>(proxyPort_),
                           static_cast<QWidget*>(proxyUser_), static_cast<QWidget*>(proxyPassword_)})
            w->setEnabled(proxy);
        spectatorSeat_->setEnabled(spectator_->isChecked());
    };
    // These signals fire only when the index or the check state actually changes. So setFields
    // with the default fields may change neither, and the explicit call below sets the enabled
    // states for the starting values.
    connect(proxyType_, &QComboBox::currentIndexChanged, this, updateEnabled);
    connect(spectator_, &QCheckBox::toggled, this, updateEnabled);
    setFields(SeatFields{});
    updateEnabled();

    // The client's output and errors go straight to the lobby's own console instead of being
    // buffered in the QProcess.
    client_->setProcessChannelMode(QProcess::ForwardedChannels);
    connect(client_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // Only a failed start is reported here. A client that ends, normally or not, is logged by
        // the finished handler.
        if (error != QProcess::FailedToStart)
            return;
        const QString reason = QStringLiteral("无法启动客户端 %1：%2").arg(clientProgram_, client_->errorString());
        addLog(reason);
        showStatus(reason, true);
        emit clientFailedToStart(reason);
    });
    connect(client_, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        addLog(status == QProcess::NormalExit ? QStringLiteral("客户端已退出（退出码 %1）").arg(exitCode)
                                              : QStringLiteral("客户端异常结束"));
    });

    // Every message arriving on the link is handed to windowProc, and its return value is what the
    // procedure returns.
    link_->setProcedure([this](uint32_t message, uint32_t wParam, uint32_t lParam) {
        return windowProc(message, wParam, lParam);
    });
    resize(520, 640);
}

// Closes the link, then stops the client. stopClient can block for several seconds while it waits
// for the client to end.
LobbyWindow::~LobbyWindow() {
    link_->close();
    stopClient();
}

platform::WindowLinkServer::ListenResult LobbyWindow::listen() { return link_->listen(); }

// The new file is opened before the old one is dropped, so a path that cannot be opened leaves the
// current log file in use. The QFile is parented to the window but is deleted explicitly when
// replaced.
bool LobbyWindow::setLogFile(const QString& path, QString* error) {
    auto* file = new QFile(path, this);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        if (error)
            *error = file->errorString();
        delete file;
        return false;
    }
    delete logFile_;
    logFile_ = file;
    return true;
}

void LobbyWindow::setFields(const SeatFields& f) {
    account_->setText(f.account);
    key_->setText(f.key);
    serverHost_->setText(f.serverHost);
    serverPort_->setValue(f.serverPort);
    location_->setText(f.location);
    // findData gives -1 for a type the combo box lacks, and std::max turns that into the first
    // entry. For example, a proxyType of 3 selects the direct connection.
    proxyType_->setCurrentIndex(std::max(0, proxyType_->findData(f.proxyType)));
    proxyHost_->setText(f.proxyHost);
    proxyPort_->setValue(f.proxyPort);
    proxyUser_->setText(f.proxyUser);
    proxyPassword_->setText(f.proxyPassword);
    // The check box mirrors whether a seat is set. Without a seat the spin box shows 0, and
    // fields() ignores it while the box is unchecked.
    spectator_->setChecked(f.spectatorSeat.has_value());
    spectatorSeat_->setValue(int(f.spectatorSeat.value_or(0)));
}

SeatFields LobbyWindow::fields() const {
    SeatFields f;
    f.account = account_->text();
    f.key = key_->text();
    f.serverHost = serverHost_->text();
    f.serverPort = serverPort_->value();
    f.location = location_->text();
    f.proxyType = proxyType_->currentData().toInt();
    f.proxyHost = proxyHost_->text();
    f.proxyPort = proxyPort_->value();
    f.proxyUser = proxyUser_->text();
    f.proxyPassword = proxyPassword_->text();
    if (spectator_->isChecked())
        f.spectatorSeat = spectatorSeat_->value();
    return f;
}

// Returns true when a reconnect was posted or the client's start was asked for. A start can still
// fail afterwards, and errorOccurred then reports it through clientFailedToStart.
bool LobbyWindow::sitDown() {
    const SeatFields seat = fields();
    const SeatCommand command = buildSeatCommand(seat);
    if (!command.ok()) {
        showStatus(QStringLiteral("未能入座：") + command.error, true);
        addLog(QStringLiteral("未能入座：") + command.error);
        return false;
    }
    // The client stays alive between tables; a new table is a reconnect.
    if (client_->state() != QProcess::NotRunning || platform::WindowLink::findWindow(ClientTitle)) {
        // A client counts as present when this lobby's process runs or a window with the client's
        // title exists. If its window is not up yet, the post fails and the lobby only asks the
        // player to wait instead of starting a second client.
        if (platform::WindowLink::post(ClientTitle, ReconnectRequest)) {
            showStatus(QStringLiteral("客户端已在运行，已请它重新连接。"), false);
            addLog(QStringLiteral("发出 %1 %2").arg(ReconnectRequest).arg(requestName(ReconnectRequest)));
            return true;
        }
        showStatus(QStringLiteral("客户端正在启动，请稍候。"), false);
        return false;
    }
    // Takes the same path as a failed start: the reason is logged, shown and signalled, so an
    // automatic sit-down ends either way.
    if (!QFileInfo(clientProgram_).isExecutable()) {
        const QString reason = QStringLiteral("找不到客户端程序 %1").arg(clientProgram_);
        addLog(reason);
        showStatus(reason, true);
        emit clientFailedToStart(reason);
        return false;
    }
    // The log shows maskedSeatCommand's form of the fields, not command.line itself.
    addLog(QStringLiteral("启动客户端：") + maskedSeatCommand(seat));
    showStatus(QStringLiteral("正在启动客户端…"), false);
    client_->start(clientProgram_, {command.line});
    return true;
}

bool LobbyWindow::sendRequest(uint32_t message) {
    const QString what = QStringLiteral("%1 %2").arg(message).arg(requestName(message));
    // Posted, not sent: the client answers with messages of its own, and a
    // lobby blocked in a send could not take them.
    if (!platform::WindowLink::post(ClientTitle, message)) {
        addLog(QStringLiteral("未找到客户端窗口，未能发出 ") + what);
        showStatus(QStringLiteral("客户端未运行。"), true);
        return false;
    }
    addLog(QStringLiteral("发出 ") + what);
    return true;
}

uint32_t LobbyWindow::windowProc(uint32_t message, uint32_t wParam, uint32_t lParam) {
    if (logFile_) {
        // Flushed after each line so that the file holds every message received so far even if the
        // lobby ends abruptly.
        logFile_->write(QStringLiteral("%1 %2 %3\n").arg(message).arg(wParam).arg(lParam).toUtf8());
        logFile_->flush();
    }
    QString line = QStringLiteral("收到 %1 %2").arg(message).arg(receivedMessageName(message, wParam));
    // The parameters are added only when one of them is non-zero, and both are printed in hex:
    // wParam 255 with lParam 0 reads as 0xff and 0x0.
    if (wParam != 0 || lParam != 0)
        line += QStringLiteral("（wParam 0x%1，lParam 0x%2）").arg(wParam, 0, 16).arg(lParam, 0, 16);
    addLog(line);
    return platform::defaultWindowProc(this, message, wParam, lParam);
}

void LobbyWindow::addLog(const QString& line) {
    log_->addItem(QTime::currentTime().toString(QStringLiteral("HH:mm:ss  ")) + line);
    // takeItem hands ownership of the row back, so the row is deleted here. With 2001 rows, the
    // single oldest row goes.
    while (log_->count() > MaxLogLines)
        delete log_->takeItem(0);
    log_->scrollToBottom();
}

void LobbyWindow::showStatus(const QString& text, bool error) {
    // An empty sheet restores the default text colour after an error.
    status_->setStyleSheet(error ? QStringLiteral("color: #b00020;") : QString());
    status_->setText(text);
}

// A client without its lobby cannot do anything useful: ask it to close
// through its window, and end it if it does not.
void LobbyWindow::stopClient() {
    if (client_->state() == QProcess::NotRunning)
        return;
    // Cuts this window's handlers off first, so the finished and error lambdas no longer run while
    // the window is going away.
    client_->disconnect(this);
    platform::WindowLink::post(ClientTitle, platform::WM_CLOSE);
    // Waits at most 3 s for the close, then 2 s after terminate, then 1 s after kill, so stopping
    // can block for about 6 s in all.
    if (client_->waitForFinished(3000))
        return;
    client_->terminate();
    if (!client_->waitForFinished(2000)) {
        client_->kill();
        client_->waitForFinished(1000);
    }
}

}  // namespace lobby
