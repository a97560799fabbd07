// The program's structure as the build and the checks see it: the folders include only the
// floors beneath them, a window reaches another only through its openers, and the core's
// one list of sources names nothing that is missing and lets no widget in.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct ScriptRun {
    // The default -1 means the script timed out or did not exit normally.
    int exitCode = -1;
    QString output;
};

// Both channels are merged, so the output includes the script's errors. After 60 seconds the run
// gives up and returns -1 with no output.
ScriptRun runScript(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, QString::fromUtf8(process.readAll())};
}

void write(const QString& path, const QByteArray& text) {
    // Parent folders are created first. The file is flushed and closed when `file` leaves scope. A
    // failed open returns early through `ASSERT_TRUE`.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(text);
}

}  // namespace

TEST(Structure, NoFolderReachesUpAFloorAndWindowsMeetThroughTheirOpeners) {
    const ScriptRun run = runScript(QStringLiteral("python3"), {QStringLiteral(TRESKO_SOURCE_DIR "/scripts/include_graph")});
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    // The spacing in these strings has to match the script's aligned columns.
    EXPECT_TRUE(run.output.contains(QStringLiteral("app       -> shell"))) << run.output.toStdString();
    for (const char* upward : {"shell     -> browsing", "shell     -> editing", "shell     -> media", "shell     -> output"})
        EXPECT_FALSE(run.output.contains(QLatin1String(upward))) << upward;
}

// A tree of its own: the check script, a core list and the files the case writes.
class CoreListCheck : public testing::Test {
protected:
    // The real check script is copied into the temporary tree next to a small core. In that core,
    // `album_data.h` includes `recordset.h`, so the core's includes point only into the core.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        write(dir.filePath("scripts/check_core_includes"), readSource("scripts/check_core_includes"));
        write(dir.filePath("src/album/album_data.h"), "#pragma once\n#include <QString>\n#include \"platform/db/recordset.h\"\n");
        write(dir.filePath("src/platform/db/recordset.h"), "#pragma once\n#include <QVariant>\n");
        write(dir.filePath("src/platform/message.h"), "#pragma once\n");
    }

    // A missing file gives an empty array. An empty script run by bash exits 0, so the failing
    // cases would then not pass.
    static QByteArray readSource(const char* path) {
        QFile file(QStringLiteral(TRESKO_SOURCE_DIR "/") + QLatin1String(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // This runs the copy inside the temporary tree, not the project's own script.
    ScriptRun check() { return runScript(QStringLiteral("bash"), {dir.filePath("scripts/check_core_includes")}); }

    QTemporaryDir dir;
};

TEST_F(CoreListCheck, PassesACleanCoreAndFailsOnAMissingEntryOrAWindowInclude) {
    struct Case {
        const char* what;
        QByteArray list;
        QByteArray extraFile;  // src/album/extra.h, when set
        bool passes;
        const char* told;
    };
    // The list names two folders and one file, and `SetUp` writes all of them.
    const QByteArray list = "# the core\nsrc/album/\nsrc/platform/db/\nsrc/platform/message.h\n";
    const std::vector<Case> cases = {
        {"clean", list, {}, true, ""},
        {"renamed folder", list + "src/output/printing/\n", {}, false, "names src/output/printing/, which does not exist"},
        {"missing file", list + "src/platform/logging.h\n", {}, false, "names src/platform/logging.h, which does not exist"},
        {"empty list", "# nothing\n", {}, false, "lists nothing"},
        {"widget", list, "#include <QWidget>\n", false, "the core may not include QWidget"},
        {"window header", list, "#include \"shell/main_window.h\"\n", false, "the core may not include shell/main_window.h"},
        {"core header", list, "#include \"platform/message.h\"\n#include <QImage>\n", true, ""},
    };
    for (const Case& c : cases) {
        write(dir.filePath("cmake/core_folders.txt"), c.list);
        // `extra.h` is removed for every case, so a file written by one case cannot leak into the
        // next.
        QFile::remove(dir.filePath("src/album/extra.h"));
        if (!c.extraFile.isEmpty()) write(dir.filePath("src/album/extra.h"), c.extraFile);
        const ScriptRun run = check();
        EXPECT_EQ(run.exitCode == 0, c.passes) << c.what << ": " << run.output.toStdString();
        // An empty `told` is always contained in the output, so for those cases only the exit code
        // is checked.
        EXPECT_TRUE(run.output.contains(QLatin1String(c.told))) << c.what << ": " << run.output.toStdString();
    }
}

TEST_F(CoreListCheck, TheProjectsOwnListPasses) {
    // This runs the project's own script. The fixture's temporary tree is built but not used here.
    const ScriptRun run = runScript(QStringLiteral("bash"), {QStringLiteral(TRESKO_SOURCE_DIR "/scripts/check_core_includes")});
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
}
