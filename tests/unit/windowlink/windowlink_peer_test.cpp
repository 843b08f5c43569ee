// The window link talks only to programs of the same user, on both sides.
// The cases with another user fork a child that drops to `nobody` and uses
// plain socket calls; they need root to change user and are skipped without it.
#include "link_test_support.h"

#include <QFile>

#include <poll.h>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

using namespace platform;
using linktest::Receiver;
using ListenResult = WindowLinkServer::ListenResult;

namespace {

constexpr uid_t kNobody = 65534;

sockaddr_un unixAddress(const QString& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    return address;
}

// Runs `body` in a child process whose effective user is nobody, so that its
// connections and listeners carry nobody's credentials, while its file
// access stays root's (the runtime dir is 0700 and must stay so). Returns the
// child's exit code (or -1), or with `started` returns at once.
template <typename Body>
int runAsNobody(Body body, pid_t* started = nullptr)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setresgid(0, kNobody, 0) != 0 || ::setresuid(0, kNobody, 0) != 0)
            ::_exit(100);
        ::setfsuid(0);
        if (::setfsuid(uid_t(-1)) != 0 || ::geteuid() != kNobody)
            ::_exit(101);
        ::_exit(body());
    }
    if (started) {
        *started = pid;
        return 0;
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

int exitCodeOf(pid_t pid)
{
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Starts a child that listens on `path` as nobody and then returns
// serve(listener) as its exit code. Returns the child once it listens, or -1
// if it could not.
template <typename Serve>
pid_t listenAsNobody(const QString& path, Serve serve)
{
    const sockaddr_un address = unixAddress(path);
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    pid_t child = 0;
    runAsNobody(
        [&] {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0)
                return 200;
            (void)::write(ready[1], "r", 1);
            return serve(fd);
        },
        &child);
    ::close(ready[1]);  // a child that fails before it is ready ends the read
    char c = 0;
    const bool listening = ::read(ready[0], &c, 1) == 1;
    ::close(ready[0]);
    if (!listening) {
        exitCodeOf(child);
        return -1;
    }
    return child;
}

class WindowLinkPeers : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "changing to another user needs root";
    }
    linktest::PrivateRuntimeDir runtime;
};

}  // namespace

TEST(PeerCredentials, BothEndsOfAPairAreThisUser)
{
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    EXPECT_TRUE(peerIsSameUser(fds[0]));
    EXPECT_TRUE(peerIsSameUser(fds[1]));
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST(PeerCredentials, WhatIsNoConnectedSocketHasNoSameUser)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    EXPECT_FALSE(peerIsSameUser(fds[0]));
    ::close(fds[0]);
    ::close(fds[1]);
    EXPECT_FALSE(peerIsSameUser(-1));
}

TEST_F(WindowLinkPeers, ListenerDropsAnotherUsersConnectionUnread)
{
    Receiver receiver(QStringLiteral("Harrowmead"));
    ASSERT_EQ(receiver.listen(), ListenResult::Listening);
    const QString path = linkSocketPath(QStringLiteral("Harrowmead"));

    const sockaddr_un address = unixAddress(path);
    const QByteArray record = linktest::record(LinkPosted, 1024);
    // 0: connected, wrote a record, and the listener closed the connection.
    const int code = runAsNobody([&] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            return 2;
        // The listener may drop the connection before the record is written:
        // that, too, is the connection closed unread.
        const auto sent = ::send(fd, record.constData(), std::size_t(record.size()), MSG_NOSIGNAL);
        if (sent < 0)
            return (errno == EPIPE || errno == ECONNRESET) ? 0 : 3;
        if (sent != record.size())
            return 3;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 5000) != 1)
            return 4;  // still open
        char c;
        return ::read(fd, &c, 1) <= 0 ? 0 : 5;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(receiver.calls().empty());

    // The user's own programs still get through.
    EXPECT_TRUE(WindowLink::post(QStringLiteral("Harrowmead"), 22));
    ASSERT_TRUE(receiver.waitForCalls(1));
    EXPECT_EQ(receiver.calls().size(), 1u);
}

TEST_F(WindowLinkPeers, SenderTakesAnotherUsersListenerForNoWindow)
{
    // Exits with the number of bytes it was sent (at most 255).
    const pid_t child = listenAsNobody(linkSocketPath(QStringLiteral("Harrowmead")), [](int fd) {
        int received = 0;
        pollfd p{fd, POLLIN, 0};
        while (::poll(&p, 1, 3000) == 1) {
            const int peer = ::accept(fd, nullptr, nullptr);
            char buffer[64];
            pollfd q{peer, POLLIN, 0};
            while (::poll(&q, 1, 500) == 1) {
                const ssize_t n = ::read(peer, buffer, sizeof buffer);
                if (n <= 0)
                    break;
                received += int(n);
            }
            ::close(peer);
        }
        return received > 255 ? 255 : received;
    });
    ASSERT_GT(child, 0);

    EXPECT_FALSE(WindowLink::findWindow(QStringLiteral("Harrowmead")));
    EXPECT_FALSE(WindowLink::post(QStringLiteral("Harrowmead"), 771));
    EXPECT_FALSE(WindowLink::send(QStringLiteral("Harrowmead"), WM_SYSCOMMAND, SC_RESTORE));
    EXPECT_EQ(exitCodeOf(child), 0);  // not one byte reached it
}

TEST_F(WindowLinkPeers, AnotherUsersSocketIsNoRunningInstance)
{
    int done[2];
    ASSERT_EQ(::pipe(done), 0);
    // Listens until the test is through.
    const pid_t child = listenAsNobody(linkSocketPath(QStringLiteral("Brisvane")), [&](int) {
        ::close(done[1]);
        char c;
        (void)::read(done[0], &c, 1);
        return 0;
    });
    ASSERT_GT(child, 0);

    WindowLinkServer server(QStringLiteral("Brisvane"));
    EXPECT_EQ(server.listen(), ListenResult::Listening);
    EXPECT_TRUE(WindowLink::findWindow(QStringLiteral("Brisvane")));
    (void)::write(done[1], "d", 1);
    EXPECT_EQ(exitCodeOf(child), 0);
    ::close(done[0]);
    ::close(done[1]);
}
