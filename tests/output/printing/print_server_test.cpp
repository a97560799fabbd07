// The tests' print server script: stopped while its queue is busy, it leaves nothing behind.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QTest>

#include <unistd.h>

namespace {

QProcess* runScript(const QStringList& arguments, const QProcessEnvironment& env) {
    auto* script = new QProcess;
    script->setProcessEnvironment(env);
    script->start(QStringLiteral("bash"), QStringList{QStringLiteral(TRESKO_SOURCE_DIR "/scripts/print_server")} + arguments);
    script->waitForFinished(60000);
    return script;
}

}  // namespace

TEST(PrintServerScript, StopsAndRemovesItsFolderWhileItsQueueIsBusy) {
    if (::geteuid() != 0) GTEST_SKIP() << "the print server needs root (cups-pdf prints only under a cupsd run as root)";
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        std::unique_ptr<QProcess> start(runScript({QStringLiteral("start")}, env));
        ASSERT_EQ(start->exitCode(), 0) << start->readAllStandardError().toStdString();
        for (const QByteArray& line : start->readAllStandardOutput().split('\n')) {
            if (!line.startsWith("export ")) continue;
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
            lp.start(QStringLiteral("lp"), {QStringLiteral("-d"), env.value(QStringLiteral("TRESKO_PRINT_QUEUE"))});
            lp.write("a page\n");
            lp.closeWriteChannel();
            ASSERT_TRUE(lp.waitForFinished(30000));
        }
        const QDir out(env.value(QStringLiteral("TRESKO_PRINT_OUT")));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !out.entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty(); }, 60000));
        std::unique_ptr<QProcess> stop(runScript({QStringLiteral("stop")}, env));
        EXPECT_EQ(stop->exitCode(), 0) << stop->readAllStandardError().toStdString();
        EXPECT_FALSE(QDir(root).exists()) << root.toStdString();
        QDir(root).removeRecursively();
    }
}
