#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QTemporaryDir>
#include <QUrl>

#include "platform/default_program.h"
#include "support/url_catcher.h"

using namespace tresko;

TEST(Nav, HandsFilesAndAddressesToTheDefaultHandler) {
    test::UrlCatcher catcher({"file", "https"});
    QTemporaryDir dir;
    QFile page(dir.filePath("index.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();

    EXPECT_TRUE(nav(page.fileName()));
    EXPECT_TRUE(nav("https://example.org/album/"));
    ASSERT_EQ(catcher.opened.size(), 2);
    EXPECT_EQ(catcher.opened[0], QUrl::fromLocalFile(page.fileName()));
    EXPECT_EQ(catcher.opened[1].host(), "example.org");
}
