// The advertisement panel `WebBrowser1`: a very small browser for the game
// hall's advertisement page, shown inside the frame picture `Bird`.
//
// Only http and https addresses are fetched; anything else is a navigation
// error. A page that is a picture is shown scaled into the panel; an HTML or
// text page is shown as plain text (never as rich text), or as its first
// picture when it has one. A finished load is the document-complete event,
// any failure the navigation-error event. After the first navigation error
// the panel never shows again in this run.
#pragma once

#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QNetworkReply>
#include <QUrl>

class QNetworkAccessManager;

namespace client {

class AdvertisementView : public QLabel {
    Q_OBJECT
public:
    static constexpr qint64 kMaxBytes = 2 * 1024 * 1024;  // an advertisement is small
    static constexpr int kTimeoutMs = 15000;

    explicit AdvertisementView(QWidget* parent = nullptr);
    ~AdvertisementView() override;

    // The address the login reply carries, read the way a browser reads
    // what a person types: "www.example.org/ad.htm" and "10.0.0.5:8080/ad"
    // mean http, an address with its own scheme keeps it (and anything but
    // http and https is then a navigation error), a path is a local file.
    static QUrl addressOf(const QString& text);

    // Starts loading the page; the result arrives later as documentComplete
    // or navigationError. Does nothing once an error has been seen.
    void navigate(const QUrl& url);
    bool failed() const { return failed_; }
    bool loading() const { return reply_ != nullptr; }

    // What the panel shows: a picture, or plain text.
    bool showsPicture() const { return !pixmap().isNull(); }
    QString shownText() const { return text(); }

    // Where the panel goes when the page has loaded (the frame's corner + 2).
    void setHome(const QPoint& topLeft) { home_ = topLeft; }

    // Plain text of a simple HTML page: scripts and styles dropped, line
    // breaks for block ends, tags removed, the common entities decoded.
    static QString htmlToPlainText(const QString& html);
    // The address of the first <img> of a page, resolved against the page's
    // own address; empty when there is none.
    static QUrl firstImage(const QString& html, const QUrl& base);

public slots:
    // The browser events of the panel.
    void onDocumentComplete();
    void onNavigationError();

signals:
    void documentComplete();
    void navigationError();

private:
    void fetch(const QUrl& url, bool isPicture);
    void finished(QNetworkReply* reply, bool isPicture);
    void fail();
    void complete();

    QNetworkAccessManager* network_ = nullptr;
    QPointer<QNetworkReply> reply_;
    QPoint home_;
    QString pageText_;
    bool failed_ = false;
};

}  // namespace client
