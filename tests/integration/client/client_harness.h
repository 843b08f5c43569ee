// A client built in-process against a loopback frame server, with the
// desktop replaced by a recording seam and the pump driven tick by tick.
#pragma once

#include "client.h"
#include "frame_server.h"
#include "protocol/messages.h"
#include "recording_services.h"
#include "ui/sound_recording.h"
#include "wait.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class ClientHarness : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtimeDir.isValid());
        qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toUtf8());
        auto backend = std::make_unique<brisvane::RecordingSoundBackend>();
        soundBackend = backend.get();
        client = std::make_unique<client::Client>(services, std::move(backend));
        client->pump.setManualTicks(true);
    }

    QString commandLine(const QString& account = QStringLiteral("alice")) const
    {
        return account + QStringLiteral("$key123$127.0.0.1$%1$第一桌$").arg(server.port());
    }

    void startUp(const QString& line) { client->startUp(line.split(QLatin1Char(' ')), QSize(1024, 768)); }

    void ticks(int n)
    {
        for (int i = 0; i < n && !services.ended; ++i) {
            client->pump.tick();
            QCoreApplication::processEvents();
        }
    }

    // Start-up, the connect step and the Login frame on the server.
    void connectClient()
    {
        startUp(commandLine());
        ticks(4);
        ASSERT_EQ(server.connections(), 1u);
        ASSERT_TRUE(waitUntil([&] { return !server.last().frames.empty(); }));
    }

    // Sends a frame and lets the pump dispatch it.
    void deliver(const protocol::Frame& f)
    {
        server.sendToLast(f);
        const std::size_t before = client->pump.inRing.waiting();
        ASSERT_TRUE(waitUntil([&] { return client->pump.inRing.waiting() >= before + 272; }));
        for (int i = 0; i < 3 && client->pump.inRing.hasFrame(); ++i)
            ticks(1);
        ASSERT_FALSE(client->pump.inRing.hasFrame());
    }

    void login(std::uint8_t turnSeconds = 10)
    {
        connectClient();
        deliver(protocol::makeLoginReply({turnSeconds, protocol::LoginAccepted, {}}));
    }

    // Frames the server received on connection i, of one type.
    std::vector<protocol::Frame> received(protocol::MessageType type, std::size_t connection = 0)
    {
        std::vector<protocol::Frame> out;
        for (const auto& f : server.peer(connection).frames)
            if (f.is(type))
                out.push_back(f);
        return out;
    }

    QTemporaryDir runtimeDir;
    FrameServer server;
    RecordingServices services;
    std::unique_ptr<client::Client> client;
    brisvane::RecordingSoundBackend* soundBackend = nullptr;
};

// The harness with the table window shown, for what the player sees and presses.
class ShownTableHarness : public ClientHarness {
protected:
    void SetUp() override
    {
        ClientHarness::SetUp();
        w().show();
        QCoreApplication::processEvents();
    }

    client::TableWindow& w() { return client->window; }
};
