// The advertisement panel against a small HTTP responder on loopback: a
// loaded page moves into the frame, a failed one hides the panel for good.
#include "http_responder.h"
#include "table_fixture.h"
#include "wait.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QMap>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

using client::AdvertisementView;
using client::TableWindow;

namespace {

// Encodes an 82 x 80 image filled with one colour as PNG bytes in memory, so the responder can
// serve a real picture without any file on disk.
QByteArray pngBytes()
{
    QImage image(82, 80, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class Advertisement : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The window is laid out for a 1024 x 768 screen and shown before any load, so the frame
        // widget Bird already has its final position when the panel is placed relative to it.
        fixture::layOut(w, {1024, 768});
        w.show();
        // Four routes are added here; any other path, such as /missing.html in the error test, is
        // never added, so loading it must end in a navigation error.
        http.add(QStringLiteral("/ad.png"), {200, "image/png", pngBytes()});
        http.add(QStringLiteral("/page.html"),
                 {200, "text/html; charset=utf-8",
                  "<html><head><title>t</title><style>b{}</style></head><body><b>大促销</b> &amp; <i>送金币</i>"
                  "<script>document.write('x')</script></body></html>"});
        http.add(QStringLiteral("/picture.html"),
                 {200, "text/html", "<html><body><a href='/'><img src=\"ad.png\"></a></body></html>"});
        // A 500 status with a body still counts as a failure, so a body from the server is not
        // enough for a page to load.
        http.add(QStringLiteral("/broken.html"), {500, "text/html", "oops"});
    }

    AdvertisementView* ad() { return w.WebBrowser1; }

    // Loads a page and waits for the browser's event.
    bool load(const QUrl& url)
    {
        // Both spies exist before showAdvertisement is called, so a signal emitted during that
        // call is still counted.
        QSignalSpy complete(ad(), &AdvertisementView::documentComplete);
        QSignalSpy error(ad(), &AdvertisementView::navigationError);
        w.showAdvertisement(url);
        // Waits up to 10000 ms for either signal; the result is true only when the wait ended in
        // time and documentComplete fired exactly once, so an error, a timeout or a double
        // completion all give false.
        return waitUntil([&] { return complete.count() + error.count() > 0; }, 10000) && complete.count() == 1;
    }

    TableWindow w;
    HttpResponder http;
};

TEST_F(Advertisement, APictureMovesIntoTheFrameWhenLoaded)
{
    ASSERT_TRUE(load(http.url(QStringLiteral("/ad.png"))));
    EXPECT_FALSE(ad()->isHidden());
    // The panel sits 2 pixels right of and below the frame's top-left corner, and its whole
    // rectangle must stay inside the frame.
    EXPECT_EQ(ad()->pos(), w.Bird->pos() + QPoint(2, 2));
    EXPECT_TRUE(w.Bird->geometry().contains(ad()->geometry()));
    EXPECT_TRUE(ad()->showsPicture());
}

TEST_F(Advertisement, AnHtmlPageIsShownAsPlainText)
{
    ASSERT_TRUE(load(http.url(QStringLiteral("/page.html"))));
    EXPECT_EQ(ad()->textFormat(), Qt::PlainText);
    EXPECT_EQ(ad()->shownText(), QStringLiteral("大促销 & 送金币"));
    EXPECT_FALSE(ad()->showsPicture());
}

TEST_F(Advertisement, AnHtmlPageWithAPictureShowsThePicture)
{
    ASSERT_TRUE(load(http.url(QStringLiteral("/picture.html"))));
    EXPECT_TRUE(ad()->showsPicture());
    // Two requests are expected: one for picture.html and one for the ad.png it references by a
    // relative src.
    EXPECT_EQ(http.requests(), 2);
}

TEST_F(Advertisement, NeverShownAgainAfterANavigationError)
{
    EXPECT_FALSE(load(http.url(QStringLiteral("/missing.html"))));
    EXPECT_TRUE(ad()->isHidden());
    EXPECT_TRUE(ad()->failed());

    // The request count is taken after the failure so that the next call can be shown to fetch
    // nothing at all.
    const int requests = http.requests();
    w.showAdvertisement(http.url(QStringLiteral("/ad.png")));
    // One pass of the event loop gives any request that might have been started a chance to reach
    // the responder before the count is compared.
    QCoreApplication::processEvents();
    EXPECT_TRUE(ad()->isHidden());
    EXPECT_EQ(http.requests(), requests);  // not even fetched
    // A late document-complete event does not bring it back either.
    ad()->onDocumentComplete();
    EXPECT_TRUE(ad()->isHidden());
}

TEST_F(Advertisement, ServerErrorsAndUnreachableServersAreNavigationErrors)
{
    EXPECT_FALSE(load(http.url(QStringLiteral("/broken.html"))));
    EXPECT_TRUE(ad()->failed());

    // A second window is used because the first panel has already failed and, as the previous test
    // shows, is never shown or fetched again.
    TableWindow other;
    fixture::layOut(other, {1024, 768});
    QTcpServer closed;
    // Listening on port 0 lets the system choose a free port; closing the server right after
    // leaves a local port that this test no longer listens on.
    closed.listen(QHostAddress::LocalHost, 0);
    const quint16 port = closed.serverPort();
    closed.close();
    QSignalSpy error(other.WebBrowser1, &AdvertisementView::navigationError);
    other.showAdvertisement(QUrl(QStringLiteral("http://127.0.0.1:%1/ad.png").arg(port)));
    ASSERT_TRUE(waitUntil([&] { return error.count() > 0; }, 10000));
    EXPECT_TRUE(other.WebBrowser1->isHidden());
}

TEST_F(Advertisement, AnAddressWithoutASchemeIsReadAsHttp)
{
    // The responder's port is read from a URL with an empty path, and the address is typed with no
    // scheme, as a user might enter it.
    const QString typed = QStringLiteral("127.0.0.1:%1/ad.png").arg(http.url({}).port());
    EXPECT_EQ(AdvertisementView::addressOf(typed), http.url(QStringLiteral("/ad.png")));
    ASSERT_TRUE(load(AdvertisementView::addressOf(typed)));
    EXPECT_FALSE(ad()->failed());
    EXPECT_FALSE(ad()->isHidden());
    EXPECT_TRUE(ad()->showsPicture());
    EXPECT_EQ(http.requests(), 1);
}

TEST(AdvertisementAddress, TypedAddressesAreReadTheWayABrowserReadsThem)
{
    struct Case {
        const char* text;
        const char* url;
    };
    // The second case is padded with spaces that must be trimmed, and the last case shows an
    // upper-case scheme coming back as lower-case http.
    const Case cases[] = {
        {"www.example.org/ad.htm", "http://www.example.org/ad.htm"},
        {" hall.example:8080/ads/1.png ", "http://hall.example:8080/ads/1.png"},
        {"10.0.0.5/ad.htm", "http://10.0.0.5/ad.htm"},
        {"http://hall.example/ad.htm", "http://hall.example/ad.htm"},
        {"https://hall.example/ad.htm", "https://hall.example/ad.htm"},
        {"HTTP://hall.example/ad.htm", "http://hall.example/ad.htm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AdvertisementView::addressOf(QString::fromLatin1(c.text)), QUrl(QString::fromLatin1(c.url))) << c.text;
}

TEST(AdvertisementAddress, TypedAddressesOtherThanWebPagesAreNavigationErrors)
{
    // Each text goes through addressOf first, so a scheme other than http or https, a bare path,
    // plain words, an empty host and blanks must all end in a navigation error.
    for (const char* text : {"ftp.example.org/ad.png", "ftp://127.0.0.1/ad.png", "file:///etc/passwd", "/etc/passwd",
                             "javascript:alert(1)", "mailto:ads@example.org", "not an address", "http://", "   "}) {
        SCOPED_TRACE(text);
        // A fresh window per input keeps one failure from hiding the panel for the next case.
        TableWindow w;
        QSignalSpy error(w.WebBrowser1, &AdvertisementView::navigationError);
        w.showAdvertisement(AdvertisementView::addressOf(QString::fromLatin1(text)));
        ASSERT_TRUE(waitUntil([&] { return error.count() > 0; }, 2000));
        EXPECT_TRUE(w.WebBrowser1->failed());
        EXPECT_TRUE(w.WebBrowser1->isHidden());
    }
}

TEST(AdvertisementAddress, OnlyWebAddressesAreFetched)
{
    for (const char* address : {"file:///etc/passwd", "ftp://127.0.0.1/ad.png", "javascript:alert(1)", "about:blank",
                                "http://", "not an address"}) {
        SCOPED_TRACE(address);
        TableWindow w;
        QSignalSpy error(w.WebBrowser1, &AdvertisementView::navigationError);
        // Unlike the previous test, these URLs go straight to showAdvertisement without addressOf,
        // so the check on the scheme must hold for URLs built in code as well.
        w.showAdvertisement(QUrl(QString::fromLatin1(address)));
        ASSERT_TRUE(waitUntil([&] { return error.count() > 0; }, 2000));
        EXPECT_TRUE(w.WebBrowser1->failed());
        EXPECT_TRUE(w.WebBrowser1->isHidden());
    }
}

TEST(AdvertisementText, SimpleHtmlBecomesPlainText)
{
    struct Case {
        const char* html;
        const char* text;
    };
    // Block tags and br become line breaks, comments and script bodies are dropped, entities are
    // decoded once (so "&amp;lt;" ends as "&lt;"), and character references that are zero, a lone
    // surrogate or out of range are dropped.
    const Case cases[] = {
        {"<p>one</p><p>two</p>", "one\ntwo"},
        {"a<br>b<br/>c", "a\nb\nc"},
        {"<!-- hidden --><b>x</b>&lt;y&gt;", "x<y>"},
        {"&#20013;&#x6587; &quot;q&quot;", "中文 \"q\""},
        {"&amp;lt;", "&lt;"},
        {"<script type='x'>var a = '<b>';</script>after", "after"},
        {"&#0;&#xD800;&#99999999;ok", "ok"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AdvertisementView::htmlToPlainText(QString::fromUtf8(c.html)), QString::fromUtf8(c.text)) << c.html;
}

TEST(AdvertisementText, FirstPictureIsResolvedAgainstThePage)
{
    const QUrl base(QStringLiteral("http://hall.example/ads/index.html"));
    // A relative src resolves against the page's directory, so a.gif under /ads/index.html becomes
    // /ads/a.gif.
    EXPECT_EQ(AdvertisementView::firstImage(QStringLiteral("<img src='a.gif'>"), base),
              QUrl(QStringLiteral("http://hall.example/ads/a.gif")));
    // Tag and attribute names match in any case and the value may be unquoted; a leading slash
    // resolves against the host root.
    EXPECT_EQ(AdvertisementView::firstImage(QStringLiteral("<IMG alt=x SRC=/b.png>"), base),
              QUrl(QStringLiteral("http://hall.example/b.png")));
    // A page without an img gives an empty URL.
    EXPECT_TRUE(AdvertisementView::firstImage(QStringLiteral("<p>none</p>"), base).isEmpty());
}

}  // namespace
