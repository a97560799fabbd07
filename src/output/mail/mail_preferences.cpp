#include "output/mail/mail_preferences.h"

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/statement.h"

namespace tresko {

namespace {

// The row the program reads and writes: the first one.
const QString kFirstRow = QStringLiteral("rowid = (SELECT min(rowid) FROM Preferences)");

QString text(const QVariant& value) {
    return value.isNull() ? QString() : value.toString();
}

QString column(MailPreference field) {
    switch (field) {
    case MailPreference::Host: return QStringLiteral("EmailHost");
    case MailPreference::SenderName: return QStringLiteral("EmailName");
    case MailPreference::SenderAddress:
    default: return QStringLiteral("eMail");
    }
}

}  // namespace

MailPreferences readMailPreferences(db::Connection& help) {
    db::Statement row(help, QStringLiteral("SELECT EmailHost, EmailName, eMail FROM Preferences WHERE ") + kFirstRow);
    if (!row.step()) return {};
    return {text(row.column(0)), text(row.column(1)), text(row.column(2))};
}

void storeMailPreference(db::Connection& help, MailPreference field, const QString& value) {
    const QString stored = field == MailPreference::Host ? value : value.trimmed();
    help.execute(QStringLiteral("UPDATE Preferences SET %1 = ? WHERE ").arg(column(field)) + kFirstRow, {stored});
    if (help.changes() == 0) throw db::DbError(QStringLiteral("The help database holds no row of e-mail settings."));
}

}  // namespace tresko
