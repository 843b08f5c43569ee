/*
 * Loads an advertisement from a web address into a label that starts hidden. If the fetched body
 * is an image it is shown; otherwise the page is decoded, stripped to plain text, and its first
 * image is fetched and shown in place of the text, which remains the fallback. Only one reply is
 * followed at a time: a new navigate drops the old reply, and a late finished reply is ignored. A
 * failed page hides the view for good through navigationError, while documentComplete moves it to
 * home_ and shows it.
 */
#include "advertisement.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QStringDecoder>

namespace client {

namespace {

// Only http and https addresses that have a host pass; the scheme is lowercased first, so "HTTP"
// passes too, while file, data and other schemes are refused.
bool webAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QString decodePage(const QByteArray& bytes, const QString& contentType)
{
    // The charset the server names, else UTF-8; the game hall's own pages
    // may be GBK, which Qt knows on most systems.
    static const QRegularExpression charsetRx(QStringLiteral("charset\\s*=\\s*\"?([A-Za-z0-9_\\-]+)"),
                                              QRegularExpression::CaseInsensitiveOption);
    // For a Content-Type of "text/html; charset=gbk" this captures "gbk"; with no charset there,
    // the first 1024 bytes are read as Latin-1 so that a meta tag can be found whatever the real
    // encoding is.
    QString charset = charsetRx.match(contentType).captured(1);
    if (charset.isEmpty()) {
        const QString head = QString::fromLatin1(bytes.left(1024));
        charset = charsetRx.match(head).captured(1);
    }
    if (!charset.isEmpty()) {
        // A charset name Qt does not know gives an invalid decoder, and the page is then read as
        // UTF-8.
        QStringDecoder decoder(charset.toLatin1().constData());
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    return QString::fromUtf8(bytes);
}

}  // namespace

AdvertisementView::AdvertisementView(QWidget* parent) : QLabel(parent), network_(new QNetworkAccessManager(this))
{
    setTextFormat(Qt::PlainText);  // the page is someone else's: never rich text
    setWordWrap(true);
    setAlignment(Qt::AlignCenter);
    setScaledContents(true);
    setStyleSheet(QStringLiteral("background: #14331f; color: #f3e6bf; font-size: 9px;"));
    connect(this, &AdvertisementView::documentComplete, this, &AdvertisementView::onDocumentComplete);
    connect(this, &AdvertisementView::navigationError, this, &AdvertisementView::onNavigationError);
    hide();
}

AdvertisementView::~AdvertisementView()
{
    if (reply_)
        reply_->abort();
}

QUrl AdvertisementView::addressOf(const QString& text)
{
    // The form without a working directory: it never looks at local files
    // to decide what the text means.
    return QUrl::fromUserInput(text);
}

void AdvertisementView::navigate(const QUrl& url)
{
    if (failed_)
        return;
    // Disconnecting before abort keeps the finished signal of the dropped reply from reaching
    // finished().
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
        reply_ = nullptr;
    }
    if (!webAddress(url)) {
        // Like a browser, the error arrives as an event, not inside the call.
        QMetaObject::invokeMethod(this, &AdvertisementView::fail, Qt::QueuedConnection);
        return;
    }
    // Clearing the text keeps a failed picture from falling back to an earlier page's text.
    pageText_.clear();
    fetch(url, false);
}

void AdvertisementView::fetch(const QUrl& url, bool isPicture)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(kTimeoutMs);
    // This redirect policy refuses a redirect from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = network_->get(request);
    reply_ = reply;
    connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64 total) {
        // The total is -1 when the server announces no length, so then only the received count can
        // exceed the limit; an aborted reply finishes with an error.
        if (received > kMaxBytes || total > kMaxBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, isPicture] { finished(reply, isPicture); });
}

void AdvertisementView::finished(QNetworkReply* reply, bool isPicture)
{
    reply->deleteLater();
    // A reply replaced by a later navigate is still deleted, but nothing else is done with it.
    if (reply != reply_)
        return;
    reply_ = nullptr;

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Status 0 means no HTTP status was reported; a status of 400 or above counts as a failure
    // even without a network error.
    const bool ok = reply->error() == QNetworkReply::NoError && (status == 0 || status < 400);
    const QByteArray body = ok ? reply->readAll() : QByteArray();

    // A failed picture is not a navigation failure: the view still completes, showing the page
    // text.
    if (isPicture) {
        // The page's own picture: show it, or fall back to the page's text.
        QPixmap picture;
        if (ok && picture.loadFromData(body)) {
            setPixmap(picture);
        } else {
            clear();
            setText(pageText_);
        }
        complete();
        return;
    }
    // The size is checked again, because a body can arrive whole before any progress report goes
    // over the limit.
    if (!ok || body.size() > kMaxBytes) {
        fail();
        return;
    }
    QPixmap picture;
    if (picture.loadFromData(body)) {
        setPixmap(picture);
        complete();
        return;
    }
    const QString page = decodePage(body, reply->header(QNetworkRequest::ContentTypeHeader).toString());
    pageText_ = htmlToPlainText(page);
    // The image address is resolved against the reply's final URL, which reflects any redirects
    // followed.
    const QUrl image = firstImage(page, reply->url());
    if (webAddress(image)) {
        fetch(image, true);
        return;
    }
    clear();
    setText(pageText_);
    complete();
}

void AdvertisementView::fail() { emit navigationError(); }

void AdvertisementView::complete() { emit documentComplete(); }

void AdvertisementView::onNavigationError()
{
    hide();
    // failed_ is never reset, so every later navigate returns at once.
    failed_ = true;
}

void AdvertisementView::onDocumentComplete()
{
    if (failed_)
        return;
    move(home_);
    show();
    raise();
}

QString AdvertisementView::htmlToPlainText(const QString& html)
{
    static const QRegularExpression hidden(QStringLiteral("<(script|style|head)\\b.*?</\\1\\s*>"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression comment(QStringLiteral("<!--.*?-->"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression breaks(QStringLiteral("<(br|/p|/div|/li|/tr|/h[1-6])\\b[^>]*>"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    static const QRegularExpression numeric(QStringLiteral("&#(x?)([0-9A-Fa-f]{1,8});"));
    static const QRegularExpression spaces(QStringLiteral("[ \\t\\r\\f]+"));
    static const QRegularExpression blankLines(QStringLiteral("\\n\\s*\\n+"));

    // Comments go first, so that a commented-out "</script>" cannot end a hidden block early, and
    // the line-breaking tags become newlines before all other tags are removed.
    QString text = html;
    text.remove(comment);
    text.remove(hidden);
    text.replace(breaks, QStringLiteral("\n"));
    text.remove(tag);

    QString decoded;
    qsizetype last = 0;
    for (auto it = numeric.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        decoded += QStringView(text).mid(last, m.capturedStart() - last);
        bool ok = false;
        const uint code = m.captured(2).toUInt(&ok, m.captured(1).isEmpty() ? 10 : 16);
        // For example, "&#65;" and "&#x41;" both give "A", while zero, a surrogate, a value above
        // 0x10FFFF or a decimal reference with hex letters (which fails to parse) is dropped.
        if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
            const char32_t c = code;
            decoded += QString::fromUcs4(&c, 1);
        }
        last = m.capturedEnd();
    }
    decoded += QStringView(text).mid(last);

    decoded.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    decoded.replace(QLatin1String("&lt;"), QLatin1String("<"));
    decoded.replace(QLatin1String("&gt;"), QLatin1String(">"));
    decoded.replace(QLatin1String("&quot;"), QLatin1String("\""));
    decoded.replace(QLatin1String("&#39;"), QLatin1String("'"));
    // "&amp;" comes last, so "&amp;lt;" becomes "&lt;" rather than "<".
    decoded.replace(QLatin1String("&amp;"), QLatin1String("&"));
    decoded.replace(spaces, QStringLiteral(" "));
    decoded.replace(blankLines, QStringLiteral("\n"));
    return decoded.trimmed();
}

QUrl AdvertisementView::firstImage(const QString& html, const QUrl& base)
{
    // Only the first img tag is read; its src may be double-quoted, single-quoted or bare, and
    // exactly one of the three groups captures it.
    static const QRegularExpression img(QStringLiteral("<img\\b[^>]*?\\bsrc\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = img.match(html);
    if (!m.hasMatch())
        return QUrl();
    QString src = m.captured(1);
    if (src.isEmpty())
        src = m.captured(2);
    if (src.isEmpty())
        src = m.captured(3);
    src = src.trimmed();
    if (src.isEmpty())
        return QUrl();
    return base.resolved(QUrl(src));
}

}  // namespace client
