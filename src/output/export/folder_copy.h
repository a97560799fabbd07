// Copying files and whole folders over what a target already holds, with a message on
// failure.
#pragma once

#include <QString>
#include <QStringList>

namespace tresko {

// Copies a file over any file of the target's name. False, with *error set, on failure.
bool copyReplacing(const QString& source, const QString& target, QString* error);

// Copies every file and folder of source into target, made when missing, replacing files
// of the same name; entries of source named in leaveOut (compared without regard to case)
// are not copied. False, with *error set, at the first that could not be copied.
bool copyFolderInto(const QString& source, const QString& target, QString* error, const QStringList& leaveOut = {});

}  // namespace tresko
