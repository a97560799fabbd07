// A program folder of the test's own in a temporary directory, laid out as the build
// lays out a real one, with its two databases.
#pragma once

#include <QString>
#include <QTemporaryDir>

namespace tresko::test {

class TempProgramFolder {
public:
    // Creates the folders and, unless told otherwise, the two databases.
    explicit TempProgramFolder(bool withDatabases = true);

    QString root() const { return dir_.path(); }
    QString path(const QString& relative) const;

private:
    QTemporaryDir dir_;
};

// Creates the two databases of a program folder with the build's tool.
void createDatabases(const QString& programFolder);

}  // namespace tresko::test
