// The e-mail settings kept in the help database's one Preferences row: the outgoing mail
// server and the sender's name and address. Every change is written at once.
#pragma once

#include <QString>

#include "album/mail_settings_queries.h"

namespace tresko {

struct MailPreferences {
    QString host;           // EmailHost: a host name, optionally ":" and a port
    QString senderName;     // EmailName
    QString senderAddress;  // eMail
};


// Reads the row; a Null field, or a missing row, reads as empty. Throws DbError.
MailPreferences readMailPreferences(db::Connection& help);

// Writes one field of the row. The sender's name and address are stored without the blanks
// around them; the server as it was typed. Throws DbError, also when the row is missing (it
// is part of the installation and never added to).
void storeMailPreference(db::Connection& help, MailSetting field, const QString& value);

}  // namespace tresko
