// The tests' print server script: stopped while its queue is busy, or failing part way through
// its start, it leaves nothing behind.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

// Runs the print server script through bash with the given environment and waits up to a minute.
// The caller owns the returned QProcess and reads its exit code and output afterwards.
QProcess* runScript(const QStringList& arguments, const QProcessEnvironment& env) {
    auto* script = new QProcess;
    script->setProcessEnvironment(env);
    script->start(QStringLiteral("bash"), QStringList{QStringLiteral(TRESKO_SOURCE_DIR "/scripts/print_server")} + arguments);
    script->waitForFinished(60000);
    return script;
}

}  // namespace

TEST(PrintServerScript, StopsAndRemovesItsFolderWhileItsQueueIsBusy) {
    // Without root the test is skipped, not failed.
    if (::geteuid() != 0) GTEST_SKIP() << "the print server needs root (cups-pdf prints only under a cupsd run as root)";
    // Four rounds, each a full start, print and stop, run one after another on the same machine.
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        std::unique_ptr<QProcess> start(runScript({QStringLiteral("start")}, env));
        ASSERT_EQ(start->exitCode(), 0) << start->readAllStandardError().toStdString();
        // The start prints shell lines of the form export NAME='value'. Each is put into env with
        // one pair of surrounding single quotes stripped, so lp and the stop run see the server's
        // queue, output folder and root.
        for (const QByteArray& line : start->readAllStandardOutput().split('\n')) {
            if (!line.startsWith("export ")) continue;
            // Seven characters skip the "export " prefix.
            const QByteArray assignment = line.mid(7);
            const qsizetype equals = assignment.indexOf('=');
            QByteArray value = assignment.mid(equals + 1);
            if (value.startsWith('\'')) value = value.mid(1, value.size() - 2);
            env.insert(QString::fromLatin1(assignment.left(equals)), QString::fromLatin1(value));
        }
        const QString root = env.value(QStringLiteral("TRESKO_PRINT_SERVER_ROOT"));
        ASSERT_TRUE(QDir(root).exists());
        // Ten jobs; the server is stopped once the first has become a PDF, the others under way.
        for (int job = 0; job < 10; ++job) {
            QProcess lp;
            lp.setProcessEnvironment(env);
            // closeWriteChannel ends lp's input, so lp queues one small text job and exits.
            lp.start(QStringLiteral("lp"), {QStringLiteral("-d"), env.value(QStringLiteral("TRESKO_PRINT_QUEUE"))});
            lp.write("a page\n");
            lp.closeWriteChannel();
            ASSERT_TRUE(lp.waitForFinished(30000));
        }
        const QDir out(env.value(QStringLiteral("TRESKO_PRINT_OUT")));
        // Waits up to a minute for the first PDF; the other jobs may still be queued when the stop
        // runs.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !out.entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty(); }, 60000));
        std::unique_ptr<QProcess> stop(runScript({QStringLiteral("stop")}, env));
        EXPECT_EQ(stop->exitCode(), 0) << stop->readAllStandardError().toStdString();
        EXPECT_FALSE(QDir(root).exists()) << root.toStdString();
        // Removed anyway, so a failed round does not leave its folder to the next one.
        QDir(root).removeRecursively();
    }
}

// A start that fails part way (lpadmin turns every queue away) says why and leaves nothing of
// itself: no cupsd running, no file in /etc/cups, no folder.
TEST(PrintServerScript, AStartThatFailsSaysWhyAndLeavesNothingRunning) {
    if (::geteuid() != 0) GTEST_SKIP() << "the print server needs root (cups-pdf prints only under a cupsd run as root)";
    // A temporary folder with its own bin and tmp, both removed when the test ends.
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("bin") && QDir(dir.path()).mkpath("tmp"));
    QFile lpadmin(dir.filePath("bin/lpadmin"));
    ASSERT_TRUE(lpadmin.open(QIODevice::WriteOnly));
    // This lpadmin always writes a connection error to stderr and exits 1.
    lpadmin.write("#!/bin/sh\necho 'lpadmin: Unable to connect to server: Resource temporarily unavailable' >&2\nexit 1\n");
    lpadmin.close();
    ASSERT_TRUE(lpadmin.setPermissions(lpadmin.permissions() | QFileDevice::ExeOwner));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Put first on PATH so the script runs this lpadmin; TMPDIR points into the same folder, so
    // anything the start leaves behind can be found by that folder's path.
    env.insert(QStringLiteral("PATH"), dir.filePath("bin") + ':' + env.value(QStringLiteral("PATH")));
    env.insert(QStringLiteral("TMPDIR"), dir.filePath("tmp"));

    std::unique_ptr<QProcess> start(runScript({QStringLiteral("start")}, env));
    const std::string said = start->readAllStandardError().toStdString();
    EXPECT_EQ(start->exitCode(), 1) << said;
    EXPECT_NE(said.find("print_server: lpadmin could not add the queue Tresko_PDF_"), std::string::npos) << said;
    EXPECT_NE(said.find("Unable to connect to server: Resource temporarily unavailable"), std::string::npos) << said;
    // A failed start prints no export lines.
    EXPECT_EQ(start->readAllStandardOutput(), QByteArray());
    EXPECT_TRUE(QDir(dir.filePath("tmp")).isEmpty()) << QDir(dir.filePath("tmp")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).join(' ').toStdString();
    // The server's settings in /etc/cups name its folder, under this test's TMPDIR.
    const QDir cups(QStringLiteral("/etc/cups"));
    for (const QString& name : cups.entryList({QStringLiteral("cups-pdf-tresko-print-*.conf")}, QDir::Files)) {
        QFile settings(cups.filePath(name));
        // A settings file that cannot be read counts as not naming the folder.
        EXPECT_TRUE(!settings.open(QIODevice::ReadOnly) || !settings.readAll().contains(dir.path().toUtf8())) << name.toStdString();
    }
    // Nor is its cupsd, started with the configuration in that folder, still running.
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList({QStringLiteral("[0-9]*")}, QDir::Dirs)) {
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!commandLine.open(QIODevice::ReadOnly)) continue;
        // The arguments in cmdline are NUL-separated; they are joined with spaces before searching
        // for the folder's path.
        const QByteArray command = commandLine.readAll().replace('\0', ' ');
        EXPECT_FALSE(command.contains(dir.path().toUtf8())) << pid.toStdString() << ": " << command.toStdString();
    }
}
