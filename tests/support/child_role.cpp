/*
 * Keeps a table of named roles, filled by static registration objects, and lets the test binary
 * start itself again with a role name in TRESKO_TEST_CHILD_ROLE. In the child, runChildRole reads
 * that variable and runs the matching role. startChild and startChildAs launch such a child, with
 * the caller's settings laid over this process's environment.
 */
#include "support/child_role.h"

#include <QCoreApplication>
#include <QProcess>

#include <map>
#include <string>

namespace tresko::test {

namespace {

constexpr const char* kRoleVariable = "TRESKO_TEST_CHILD_ROLE";

// A function-local static, so that registrations made from other files' static objects find the
// map built, whatever order those objects are constructed in.
std::map<std::string, ChildRole>& roles() {
    static std::map<std::string, ChildRole> registered;
    return registered;
}

}  // namespace

ChildRoleRegistration::ChildRoleRegistration(const char* name, ChildRole role) {
    // A second registration under the same name replaces the first.
    roles()[name] = std::move(role);
}

std::optional<int> runChildRole() {
    const QByteArray name = qgetenv(kRoleVariable);
    if (name.isEmpty()) return std::nullopt;
    const auto role = roles().find(name.toStdString());
    // A name that no role was registered under runs nothing and gives 125.
    if (role == roles().end()) return 125;
    return role->second();
}

namespace {

std::unique_ptr<QProcess> startInRole(const QString& role, const QProcessEnvironment& settings, const QString& program,
                                      const QStringList& arguments) {
    auto child = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(settings);
    // Inserted after the settings, so a setting of the same name cannot change the role.
    environment.insert(QString::fromLatin1(kRoleVariable), role);
    child->setProcessEnvironment(environment);
    // Only the error channel is forwarded here; the child's standard output stays readable through
    // the returned QProcess.
    child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child->start(program, arguments);
    return child;
}

}  // namespace

std::unique_ptr<QProcess> startChild(const QString& role, const QProcessEnvironment& settings, const QString& program) {
    return startInRole(role, settings, program.isEmpty() ? QCoreApplication::applicationFilePath() : program, {});
}

std::unique_ptr<QProcess> startChildAs(unsigned user, unsigned group, const QString& role, const QProcessEnvironment& settings) {
    return startInRole(role, settings, QStringLiteral("setpriv"),
                       {QStringLiteral("--reuid=%1").arg(user), QStringLiteral("--regid=%1").arg(group), QStringLiteral("--clear-groups"),
                        QStringLiteral("--"), QCoreApplication::applicationFilePath()});
}

QString childSetting(const char* name) {
    return qEnvironmentVariable(name);
}

}  // namespace tresko::test
