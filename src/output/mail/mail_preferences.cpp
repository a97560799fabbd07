/*
 * Moves the e-mail settings between the help database and MailPreferences through
 * queries::mailSettings and queries::storeMailSetting, reading Null as empty and trimming the
 * sender's fields when writing.
 */
#include "output/mail/mail_preferences.h"

#include "platform/db/db_error.h"

namespace tresko {

namespace {

QString text(const QVariant& value) {
    return value.isNull() ? QString() : value.toString();
}

}  // namespace

MailPreferences readMailPreferences(db::Connection& help) {
    const std::optional<MailSettingsRow> row = queries::mailSettings(help);
    if (!row) return {};
    return {text(row->host), text(row->senderName), text(row->senderAddress)};
}

void storeMailPreference(db::Connection& help, MailSetting field, const QString& value) {
    const QString stored = field == MailSetting::Host ? value : value.trimmed();
    // A false result from storeMailSetting is reported as the missing row; nothing here inserts
    // one.
    if (!queries::storeMailSetting(help, field, stored))
        throw db::DbError(QStringLiteral("The help database holds no row of e-mail settings."));
}

}  // namespace tresko
