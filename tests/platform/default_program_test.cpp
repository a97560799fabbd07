#include <gtest/gtest.h>

#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>

#include "platform/default_program.h"
#include "support/url_catcher.h"

using namespace tresko;

// The real xdg-open, handing files and addresses to a browser of the test's own; what it says
// by its exit status comes back as a failure, and only then.
TEST(Nav, HandsFilesAndAddressesToXdgOpenAndTellsWhenNothingOpenedThem) {
    QTemporaryDir dir;
    QFile page(dir.filePath("index.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    const struct Case {
        const char* name;
        test::UrlCatcher::Browser browser;
        QString target;
        QString opened;  // what the browser was given
        QString failure;
    } cases[] = {
        {"a file", test::UrlCatcher::Browser::Opens, page.fileName(), page.fileName(), {}},
        {"an address", test::UrlCatcher::Browser::Opens, "https://example.org/album/", "https://example.org/album/", {}},
        {"a browser that fails", test::UrlCatcher::Browser::Fails, page.fileName(), page.fileName(),
         "no web browser or other program to open it was found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::UrlCatcher browser(c.browser);
        QObject receiver;
        QStringList failures;
        nav(c.target, &receiver, [&](const QString& reason) { failures << reason; });
        // A browser that fails is tried more than once.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !browser.opened().isEmpty(); }, 20000)) << failures.join("; ").toStdString();
        EXPECT_EQ(browser.opened().constFirst(), c.opened);
        if (c.failure.isEmpty()) {
            // xdg-open ends right after the browser: a failure would be on its way.
            EXPECT_FALSE(QTest::qWaitFor([&] { return !failures.isEmpty(); }, 500)) << failures.join("; ").toStdString();
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !failures.isEmpty(); }, 20000));
            EXPECT_EQ(failures, QStringList{c.failure});
        }
    }
}
