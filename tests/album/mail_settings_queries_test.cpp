/*
 * Checks the mail settings queries against the Preferences table of the Help database in a
 * temporary program folder. Each setting is read from and written to the table's first row by
 * rowid only, and other rows stay untouched. With no row at all, nothing is read and nothing is
 * created.
 */
#include <gtest/gtest.h>

#include "album/mail_settings_queries.h"
#include "platform/db/connection.h"
#include "support/temp_program_folder.h"

using namespace tresko;

namespace {

class MailSettingsQueriesTest : public ::testing::Test {
protected:
    MailSettingsQueriesTest() { help.open(folder.path("Data/Help.db")); }

    test::TempProgramFolder folder;
    db::Connection help;
};

}  // namespace

TEST_F(MailSettingsQueriesTest, EachSettingIsReadAndWrittenInTheFirstRowOnly) {
    // A second row, as another tool might have added, is never read nor written.
    help.execute("UPDATE Preferences SET EmailHost = NULL, EmailName = 'Ann', eMail = ''");
    help.execute("INSERT INTO Preferences (EmailHost, EmailName, eMail) VALUES ('other', 'Other', 'o@example.org')");
    std::optional<MailSettingsRow> row = queries::mailSettings(help);
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->host.isNull());
    EXPECT_EQ(row->senderName.toString(), "Ann");
    EXPECT_FALSE(row->senderAddress.isNull());
    EXPECT_EQ(row->senderAddress.toString(), "");

    const struct Case {
        MailSetting setting;
        const char* column;
        // The host keeps its outer spaces and the name its apostrophe, so a store must write each
        // value unchanged.
        QString value;
    } cases[] = {{MailSetting::Host, "EmailHost", " smtp.example.net:2525 "},
                 {MailSetting::SenderName, "EmailName", "Ann O'Neil"},
                 {MailSetting::SenderAddress, "eMail", "ann@example.org"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_TRUE(queries::storeMailSetting(help, c.setting, c.value));
        // The column name is put into the SQL text, and ORDER BY rowid LIMIT 1 picks the same
        // first row the queries use.
        EXPECT_EQ(help.scalar(QStringLiteral("SELECT %1 FROM Preferences ORDER BY rowid LIMIT 1").arg(c.column)).toString(),
                  c.value);
    }
    row = queries::mailSettings(help);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->host.toString(), " smtp.example.net:2525 ");
    EXPECT_EQ(row->senderName.toString(), "Ann O'Neil");
    EXPECT_EQ(row->senderAddress.toString(), "ann@example.org");
    // The second row still concatenates to exactly its inserted values.
    EXPECT_EQ(help.scalar("SELECT EmailHost || EmailName || eMail FROM Preferences ORDER BY rowid DESC LIMIT 1").toString(),
              "otherOthero@example.org");
}

TEST_F(MailSettingsQueriesTest, WithoutARowNothingIsReadNorAdded) {
    help.execute("DELETE FROM Preferences");
    EXPECT_FALSE(queries::mailSettings(help));
    // Storing with no row fails rather than inserting one.
    EXPECT_FALSE(queries::storeMailSetting(help, MailSetting::Host, "smtp.example.net"));
    EXPECT_EQ(help.scalar("SELECT count(*) FROM Preferences").toInt(), 0);
}
