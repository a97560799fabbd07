/*
 * Checks how readMailPreferences and storeMailPreference use the single row of the Preferences
 * table in Help.db. The sender's name and address are trimmed when stored, while the server text
 * is kept exactly as typed. Null fields read as empty. A store with no row throws instead of
 * inserting one.
 */
#include <gtest/gtest.h>

#include "output/mail/mail_preferences.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "support/temp_program_folder.h"

using namespace tresko;

namespace {

class MailPreferencesTest : public ::testing::Test {
protected:
    // Each test opens the Help.db under its own TempProgramFolder, so changes to the table stay
    // within that test.
    MailPreferencesTest() { help.open(folder.path("Data/Help.db")); }

    // Reads one column straight from the table, bypassing readMailPreferences, so the stored form
    // itself is what is checked.
    QVariant stored(const char* field) { return help.scalar(QStringLiteral("SELECT %1 FROM Preferences").arg(field)); }

    test::TempProgramFolder folder;
    db::Connection help;
};

}  // namespace

TEST_F(MailPreferencesTest, NullFieldsReadAsEmpty) {
    help.execute("UPDATE Preferences SET EmailHost = NULL, EmailName = NULL, eMail = NULL");
    const MailPreferences preferences = readMailPreferences(help);
    EXPECT_TRUE(preferences.host.isEmpty());
    EXPECT_TRUE(preferences.senderName.isEmpty());
    EXPECT_TRUE(preferences.senderAddress.isEmpty());
}

TEST_F(MailPreferencesTest, TheSenderIsStoredTrimmedTheServerAsTyped) {
    storeMailPreference(help, MailSetting::SenderName, "  Ann Smith ");
    storeMailPreference(help, MailSetting::SenderAddress, " ann@example.org  ");
    storeMailPreference(help, MailSetting::Host, " smtp.example.net:2525 ");
    EXPECT_EQ(stored("EmailName").toString(), "Ann Smith");
    EXPECT_EQ(stored("eMail").toString(), "ann@example.org");
    // The server text keeps its blanks here; parseMailServer trims them when it reads the host.
    EXPECT_EQ(stored("EmailHost").toString(), " smtp.example.net:2525 ");
    const MailPreferences preferences = readMailPreferences(help);
    EXPECT_EQ(preferences.senderName, "Ann Smith");
    EXPECT_EQ(preferences.senderAddress, "ann@example.org");
    EXPECT_EQ(preferences.host, " smtp.example.net:2525 ");

    // Blanks alone are stored as an empty text, not as Null.
    storeMailPreference(help, MailSetting::SenderName, "   ");
    EXPECT_FALSE(stored("EmailName").isNull());
    EXPECT_EQ(stored("EmailName").toString(), "");
    // A store updates the existing row; it never adds a second one.
    EXPECT_EQ(help.scalar("SELECT count(*) FROM Preferences").toInt(), 1);
}

TEST_F(MailPreferencesTest, AMissingRowIsReportedAndNotAdded) {
    help.execute("DELETE FROM Preferences");
    EXPECT_TRUE(readMailPreferences(help).host.isEmpty());
    // The store throws DbError and the table is still empty afterwards. Reading the empty table,
    // on the line above, only gives empty fields.
    EXPECT_THROW(storeMailPreference(help, MailSetting::Host, "smtp.example.net"), db::DbError);
    EXPECT_EQ(help.scalar("SELECT count(*) FROM Preferences").toInt(), 0);
}
