// The statements on the help database's e-mail settings: the outgoing server and the
// sender's name and address, kept in the first row of its Preferences table.
#pragma once

#include <QVariant>

#include <optional>

namespace tresko {

namespace db {
class Connection;
}  // namespace db

enum class MailSetting { Host, SenderName, SenderAddress };

// The three settings as stored, Null kept as Null.
struct MailSettingsRow {
    QVariant host;           // EmailHost
    QVariant senderName;     // EmailName
    QVariant senderAddress;  // eMail
};

namespace queries {

// The settings of the first row; nullopt when the table holds no row. Throws DbError.
std::optional<MailSettingsRow> mailSettings(db::Connection& help);
// Writes one setting of the first row as given; false when there is no row to write (the
// row is part of the installation and never added). Throws DbError.
bool storeMailSetting(db::Connection& help, MailSetting setting, const QString& value);

}  // namespace queries

}  // namespace tresko
