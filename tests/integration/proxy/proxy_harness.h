// A client built in-process, with the desktop replaced by a recording seam
// and the pump driven tick by tick, started with a proxy command line.
#pragma once

#include "client.h"
#include "frame_server.h"
#include "protocol/messages.h"
#include "proxy_peers.h"
#include "recording_services.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// Fields of a proxied command line. Both ports default to 0, so a test must set them to its own
// peers.
struct ProxyLine {
    quint16 proxyPort = 0;
    QString user = QStringLiteral("user");
    QString password = QStringLiteral("pass");
    QString serverHost = QStringLiteral("127.0.0.1");
    quint16 serverPort = 0;
};

// Fixture that builds a client in-process with recording services. The pump is driven one tick at
// a time, so a test controls exactly how far the client runs.
class ProxyHarness : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtimeDir.isValid());
        qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toUtf8());
        // The client is built after XDG_RUNTIME_DIR is set, so any socket it creates lands in this
        // test's directory.
        client = std::make_unique<client::Client>(services);
        client->pump.setManualTicks(true);
    }

    static QString commandLine(const ProxyLine& l)
    {
        return QStringLiteral("alice$key123$%1$%2$第一桌$5$127.0.0.1$%3$%4$%5$")
            .arg(l.serverHost)
            .arg(l.serverPort)
            .arg(l.proxyPort)
            .arg(l.user, l.password);
    }

    // The line is split on spaces, so a password with blanks reaches startUp as several arguments.
    void startUp(const ProxyLine& l) { client->startUp(commandLine(l).split(QLatin1Char(' ')), QSize(1024, 768)); }

    void ticks(int n)
    {
        // Stops early once the services record that the client has ended.
        for (int i = 0; i < n && !services.ended; ++i) {
            client->pump.tick();
            QCoreApplication::processEvents();
        }
    }

    // The tunnel counts as open only when both pump conditions hold.
    bool tunnelOpen() const { return client->pump.inboundToInRing && client->pump.bongEnabled(); }
    client::Proxy& proxy() { return client->proxy; }

    QTemporaryDir runtimeDir;
    RecordingServices services;
    std::unique_ptr<client::Client> client;
};

// Builds a recorded message box under the client's "Brisvane" title.
inline QString box(const QString& text) { return QStringLiteral("Brisvane|") + text; }
