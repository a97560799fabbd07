/*
 * Reads and writes the e-mail settings in the help database's Preferences, on the row with the
 * smallest rowid. column maps a setting to its column name, which goes into the UPDATE text
 * because names cannot be bound; the value itself is bound.
 */
#include "album/mail_settings_queries.h"

#include "platform/db/connection.h"
#include "platform/db/statement.h"

namespace tresko::queries {

namespace {

// The row the program reads and writes: the first one.
const QString kFirstRow = QStringLiteral(" WHERE rowid = (SELECT min(rowid) FROM Preferences)");

QString column(MailSetting setting) {
    switch (setting) {
    case MailSetting::Host: return QStringLiteral("EmailHost");
    case MailSetting::SenderName: return QStringLiteral("EmailName");
    case MailSetting::SenderAddress: break;
    }
    return QStringLiteral("eMail");
}

}  // namespace

std::optional<MailSettingsRow> mailSettings(db::Connection& help) {
    db::Statement row(help, QStringLiteral("SELECT EmailHost, EmailName, eMail FROM Preferences") + kFirstRow);
    if (!row.step()) return std::nullopt;
    return MailSettingsRow{row.column(0), row.column(1), row.column(2)};
}

bool storeMailSetting(db::Connection& help, MailSetting setting, const QString& value) {
    help.execute(QStringLiteral("UPDATE Preferences SET %1 = ?").arg(column(setting)) + kFirstRow, {value});
    // changes() counts the rows the UPDATE touched, so 0 means Preferences holds no row.
    return help.changes() > 0;
}

}  // namespace tresko::queries
