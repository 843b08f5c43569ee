// A small HTTP responder on loopback for tests of the advertisement panel:
// it answers GET requests from a table of pages and counts them.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// Answers GET requests from a table of paths; unknown paths get 404.
class HttpResponder : public QObject {
public:
    struct Page {
        int status = 200;
        QByteArray contentType;
        QByteArray body;
    };

    HttpResponder()
    {
        // Port 0 lets the system pick a free loopback port; url() reads the chosen one back
        // through serverPort(), so tests never hard-code a port.
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can stand for several waiting sockets, so the loop drains
            // them all until nextPendingConnection() returns null.
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, this, [this, s] { answer(s); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }

    void add(const QString& path, Page page) { pages_[path] = std::move(page); }
    QUrl url(const QString& path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path));
    }
    int requests() const { return requests_; }

private:
    void answer(QTcpSocket* s)
    {
        // operator[] creates an empty buffer on a socket's first read; a request split over
        // several reads piles up here until the blank line that ends its headers arrives, and any
        // body is ignored.
        QByteArray& buffer = pending_[s];
        buffer += s->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        // Counts every complete header block, 404 answers included.
        ++requests_;
        // A request line "GET /ad HTTP/1.1" splits into three words, and words[1] is "/ad"; the
        // path is matched exactly, so "/ad?x=1" would not find "/ad".
        const QList<QByteArray> words = buffer.left(buffer.indexOf("\r\n")).split(' ');
        const QString path = words.size() > 1 ? QString::fromLatin1(words[1]) : QString();
        pending_.remove(s);
        const Page page = pages_.value(path, Page{404, "text/html", "<html><body>not here</body></html>"});
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(page.status) + " X\r\n";
        reply += "Content-Type: " + page.contentType + "\r\n";
        reply += "Content-Length: " + QByteArray::number(page.body.size()) + "\r\n";
        reply += "Connection: close\r\n\r\n";
        reply += page.body;
        s->write(reply);
        s->disconnectFromHost();
    }

    QTcpServer server_;
    QMap<QString, Page> pages_;
    QMap<QTcpSocket*, QByteArray> pending_;
    int requests_ = 0;
};
