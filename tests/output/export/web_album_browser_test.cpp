// An exported album as a browser shows it: Chromium's headless shell loads the index
// page and every photo's window, and nothing may fail to load, no script may fail, and
// every picture and link must lead to a file of the album.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>

#include "output/export/web_album_export.h"
#include "support/headless_browser.h"
#include "support/pictures.h"
#include "support/web_album_fixture.h"

using namespace tresko;
using test::HeadlessBrowser;
using test::WebAlbumFixture;

namespace {

// The pictures of a frame that did not load, and the files its links lead to.
const QString kFrameCheck = QStringLiteral(R"((() => {
  const broken = [];
  for (const picture of document.images)
    if (!picture.complete || picture.naturalWidth === 0) broken.push(picture.src);
  const links = [];
  for (const link of document.querySelectorAll("a[href], audio[src], embed[src]"))
    links.push(link.href || link.src);
  return {broken, links};
})())");

// What is wrong in one frame of the page shown: pictures not shown, links that lead off
// the album's folder or to no file.
QStringList frameProblems(HeadlessBrowser& browser, const QString& frame, const QString& album) {
    const QJsonObject found = browser.evaluate(kFrameCheck, frame).toObject();
    if (found.isEmpty()) return {QStringLiteral("frame '%1' could not be read: %2").arg(frame, browser.problem())};
    QStringList problems;
    for (const QJsonValue picture : found["broken"].toArray()) problems << QStringLiteral("picture not shown: ") + picture.toString();
    for (const QJsonValue link : found["links"].toArray()) {
        const QUrl url(link.toString());
        const QString file = url.toLocalFile();
        if (!url.isLocalFile() || !file.startsWith(album + u'/')) problems << QStringLiteral("link off the album: ") + url.toString();
        else if (!QFileInfo(file).isFile()) problems << QStringLiteral("link to no file: ") + url.toString();
    }
    return problems;
}

class WebAlbumBrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (HeadlessBrowser::program().isEmpty())
            GTEST_SKIP() << "chromium-headless-shell is not installed (scripts/deps installs it)";
        // The whole album: every photo with its thumbnail.
        ASSERT_TRUE(test::writeJpeg(fixture.album.folder.path("Thumbnails/00006.jpg"), 41, 73));
        const WebAlbumResult result = exportWebAlbum(fixture.program, fixture.job(0), {});
        ASSERT_EQ(result.outcome, WebAlbumResult::Outcome::Exported) << result.message.toStdString();
        album = QFileInfo(result.folder).canonicalFilePath();
        index = result.indexPage;
        ASSERT_TRUE(browser.started()) << browser.problem().toStdString();
    }

    // The address of a page of the album, with its query.
    QString url(const QString& page, const QString& query) const {
        QUrl address = QUrl::fromLocalFile(QDir(album).filePath(page));
        address.setQuery(query);
        return address.toString();
    }

    WebAlbumFixture fixture;
    HeadlessBrowser browser;
    QString album;
    QString index;
};

}  // namespace

TEST_F(WebAlbumBrowserTest, TheIndexAndEveryPhotosWindowLoadWholeAndWithoutErrors) {
    ASSERT_TRUE(browser.load(QUrl::fromLocalFile(index).toString())) << browser.problem().toStdString();
    EXPECT_EQ(browser.troubles(), QStringList()) << "index";
    EXPECT_EQ(frameProblems(browser, {}, album), QStringList()) << "index";
    EXPECT_EQ(browser.evaluate("document.title").toString(), "Trip: Rome.");
    EXPECT_EQ(browser.evaluate("document.querySelectorAll('table.thumbnails a[target=_blank]').length").toInt(), WebAlbumFixture::kPhotos);
    EXPECT_EQ(browser.evaluate("document.getElementById('music').hidden").toBool(), false) << "the album's sound plays";

    for (int p = 1; p <= WebAlbumFixture::kPhotos; ++p) {
        browser.clearTroubles();
        ASSERT_TRUE(browser.load(url("frameset.htm", QStringLiteral("Page=%1").arg(p)))) << p << ": " << browser.problem().toStdString();
        EXPECT_EQ(browser.troubles(), QStringList()) << p;
        for (const QString& frame : {QString(), QStringLiteral("leftCtrl"), QStringLiteral("rightCtrl"), QStringLiteral("details")})
            EXPECT_EQ(frameProblems(browser, frame, album), QStringList()) << p << " " << frame.toStdString();
        EXPECT_TRUE(browser.evaluate("document.getElementById('picture').src", "leftCtrl").toString().endsWith(QStringLiteral("/data/%1.jpg").arg(p))) << p;
        EXPECT_TRUE(browser.evaluate("location.href", "details").toString().endsWith(QStringLiteral("/data/%1.htm").arg(p))) << p;
        EXPECT_EQ(browser.evaluate("document.querySelector('.count').textContent", "rightCtrl").toString(),
                  QStringLiteral("Photo %1 of 10").arg(p));
    }
}

TEST_F(WebAlbumBrowserTest, APersonsMarkerShowsWhereTheyStandAndThePagesTurn) {
    ASSERT_TRUE(browser.load(url("frameset.htm", "Page=1"))) << browser.problem().toStdString();
    browser.evaluate("document.querySelector('a[target=leftCtrl]').click()", "details");
    ASSERT_TRUE(browser.settle()) << browser.problem().toStdString();
    EXPECT_EQ(browser.troubles(), QStringList());
    // Đuro stands at 0123X0456 of the picture fitted into 5760 twips; it is shown 620 pixels
    // wide, and the pin's point, the middle of its 14 x 20 pixels' lower edge, is there.
    const QJsonObject pin = browser.evaluate(R"((() => {
        const marker = document.getElementById("marker");
        const picture = document.getElementById("picture");
        return {href: location.href, shown: !marker.hidden, left: marker.style.left, top: marker.style.top,
                picture: picture.src, width: picture.width};
    })())", "leftCtrl").toObject();
    EXPECT_TRUE(pin["href"].toString().endsWith("/html/leftctrl.htm?cords=0123X0456")) << pin["href"].toString().toStdString();
    EXPECT_TRUE(pin["picture"].toString().endsWith("/data/1.jpg"));
    EXPECT_EQ(pin["width"].toInt(), 620);
    EXPECT_TRUE(pin["shown"].toBool());
    EXPECT_EQ(pin["left"].toString(), "6px");   // 123 * 620 / 5760 - 7
    EXPECT_EQ(pin["top"].toString(), "29px");   // 456 * 620 / 5760 - 20

    struct Turn {
        const char* button;
        int from;
        int to;
    };
    for (const Turn& turn : {Turn{"next", 1, 2}, Turn{"last", 2, 10}, Turn{"previous", 10, 9}, Turn{"first", 9, 1}}) {
        browser.evaluate(QStringLiteral("document.getElementById('%1').click()").arg(QLatin1String(turn.button)), "rightCtrl");
        ASSERT_TRUE(browser.settle()) << turn.button << ": " << browser.problem().toStdString();
        EXPECT_TRUE(browser.evaluate("location.href").toString().endsWith(QStringLiteral("frameset.htm?Page=%1").arg(turn.to))) << turn.button;
        EXPECT_TRUE(browser.evaluate("location.href", "details").toString().endsWith(QStringLiteral("/data/%1.htm").arg(turn.to))) << turn.button;
    }
    EXPECT_EQ(browser.evaluate("document.getElementById('first').hasAttribute('href')", "rightCtrl").toBool(), false)
        << "no way before the first photo";
    EXPECT_EQ(browser.troubles(), QStringList());
}
