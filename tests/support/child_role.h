// A piece of a test run in a child process: the test binary started again with a role's
// name in its environment runs that role alone and exits with its status. Lets a test kill
// the program part way through a write, as a user's machine would, and look at what is left.
#pragma once

#include <QProcessEnvironment>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QProcess;

namespace tresko::test {

using ChildRole = std::function<int()>;

// Registers a role by name; for a static object in the test file.
struct ChildRoleRegistration {
    ChildRoleRegistration(const char* name, ChildRole role);
};

// In a child, runs the role its environment names and gives its exit status; nothing otherwise.
std::optional<int> runChildRole();

// Starts this test binary, or a copy of it elsewhere, as a child in the role, with the
// settings added to its environment.
std::unique_ptr<QProcess> startChild(const QString& role, const QProcessEnvironment& settings, const QString& program = {});

// The same, run as another user and group of this machine (the test run itself is root),
// through setpriv; the child's process fails to start when the tool is missing.
std::unique_ptr<QProcess> startChildAs(unsigned user, unsigned group, const QString& role, const QProcessEnvironment& settings);

// The setting a child reads from its environment.
QString childSetting(const char* name);

}  // namespace tresko::test
