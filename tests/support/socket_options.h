// The keep-alive options the kernel holds for a socket, read back with
// getsockopt, for tests that check what a connection was given.
#pragma once

#include "net/socket_liveness.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <optional>

struct LivenessOptions {
    int keepAlive = 0;
    int idleSeconds = 0;
    int intervalSeconds = 0;
    int probeCount = 0;
    int userTimeoutMs = 0;
};

inline std::optional<LivenessOptions> livenessOptions(long long descriptor)
{
    if (descriptor < 0)
        return std::nullopt;
    const int fd = static_cast<int>(descriptor);
    auto get = [fd](int level, int name, int& value) {
        socklen_t len = sizeof value;
        return ::getsockopt(fd, level, name, &value, &len) == 0;
    };
    LivenessOptions o;
    if (!get(SOL_SOCKET, SO_KEEPALIVE, o.keepAlive) || !get(IPPROTO_TCP, TCP_KEEPIDLE, o.idleSeconds) ||
        !get(IPPROTO_TCP, TCP_KEEPINTVL, o.intervalSeconds) || !get(IPPROTO_TCP, TCP_KEEPCNT, o.probeCount) ||
        !get(IPPROTO_TCP, TCP_USER_TIMEOUT, o.userTimeoutMs))
        return std::nullopt;
    return o;
}

// What every game connection must carry once it is connected.
inline void expectLivenessOptions(long long descriptor)
{
    const auto o = livenessOptions(descriptor);
    ASSERT_TRUE(o);
    EXPECT_NE(o->keepAlive, 0);
    EXPECT_EQ(o->idleSeconds, client::SocketLiveness::kIdleSeconds);
    EXPECT_EQ(o->intervalSeconds, client::SocketLiveness::kIntervalSeconds);
    EXPECT_EQ(o->probeCount, client::SocketLiveness::kProbeCount);
    EXPECT_EQ(o->userTimeoutMs, client::SocketLiveness::kUserTimeoutMs);
}
