/*
 * Finds the test print queue from the environment and lets one test at a time print on it. A
 * QueueJob takes a lock file in the queue's output folder, waits until lpstat -o lists no jobs,
 * then records the PDFs already there, so that any later one is this test's. waitForPdf polls for
 * such a PDF, waits for the queue to go idle and for pdfinfo to read the file, then marks it seen.
 * QueuePaper sets the queue's default paper with lpadmin and sets back, on destruction, the size
 * Qt reported before.
 */
#include "support/print_queue.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTransform>

#include <gtest/gtest.h>

#include "support/pdf_pages.h"

namespace tresko::test {

namespace {

QStringList pdfsIn(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
}

}  // namespace

std::optional<PrintQueue> printQueue() {
    const QString name = qEnvironmentVariable("TRESKO_PRINT_QUEUE");
    const QString out = qEnvironmentVariable("TRESKO_PRINT_OUT");
    // The page log may be empty; copies then finds no file and returns 0.
    if (name.isEmpty() || !QDir(out).exists()) return std::nullopt;
    return PrintQueue{name, out, qEnvironmentVariable("TRESKO_PRINT_LOG")};
}

QImage renderQueuedPage(const QString& pdf, bool landscape, int dpi) {
    const QImage paper = renderPdfPage(pdf, dpi);
    // Qt's rotate(90) turns clockwise on screen, bringing the paper's left edge, where a landscape
    // page's top lies, back to the top.
    return landscape ? paper.transformed(QTransform().rotate(90)) : paper;
}

QueueJob::QueueJob(const PrintQueue& queue) : queue_(queue), lock_(QDir(queue.out).filePath(QStringLiteral(".tests.lock"))) {
    // A stale time of 0 keeps another test's lock from being taken over merely for being old,
    // however long its job runs; lock() blocks until it is released.
    lock_.setStaleLockTime(0);
    lock_.lock();
    // A job left by a test that ended early finishes before this test's own.
    waitUntilIdle();
    for (const QString& name : pdfsIn(queue_.out)) before_.insert(name);
}

bool QueueJob::waitUntilIdle() {
    // Polls lpstat every 100 ms for up to a minute; exit code 0 with empty output means no job is
    // pending, and false means the minute ran out.
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        QProcess lpstat;
        lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-o")});
        if (lpstat.waitForFinished(10000) && lpstat.exitCode() == 0 && lpstat.readAllStandardOutput().trimmed().isEmpty())
            return true;
        QTest::qWait(100);
    }
    return false;
}

QStringList QueueJob::newPdfs() const {
    QStringList fresh;
    for (const QString& name : pdfsIn(queue_.out))
        if (!before_.contains(name)) fresh << QDir(queue_.out).filePath(name);
    return fresh;
}

QString QueueJob::waitForPdf() {
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        const QStringList fresh = newPdfs();
        // A PDF can appear while cups-pdf still writes it, so it counts only once the queue is
        // idle and pdfinfo reads it; adding it to before_ lets the next call return the next job.
        if (!fresh.isEmpty() && waitUntilIdle() && readPdfInfo(fresh.first())) {
            before_.insert(QFileInfo(fresh.first()).fileName());
            return fresh.first();
        }
        QTest::qWait(100);
    }
    return {};
}

bool QueueJob::nothingPrinted() {
    return waitUntilIdle() && newPdfs().isEmpty();
}

int QueueJob::copies(const QString& pdf) const {
    // For ".../job_12.pdf" the job is "12", and a log line "12 3 6 total" gives 3 copies.
    const QRegularExpressionMatch job = QRegularExpression(QStringLiteral("job_(\\d+)\\.pdf$")).match(pdf);
    QFile log(queue_.pageLog);
    if (!job.hasMatch() || !log.open(QIODevice::ReadOnly)) return 0;
    // A line a job: its number, its copies, the pages printed in all, "total".
    for (const QByteArray& line : log.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() >= 2 && fields[0] == job.captured(1).toLatin1()) return fields[1].toInt();
    }
    return 0;
}

namespace {

// Runs a CUPS tool; its output, or nullopt with *problem set when it failed.
std::optional<QByteArray> runCupsTool(const QString& tool, const QStringList& arguments, QString* problem) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *problem = tool + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        return std::nullopt;
    }
    return process.readAllStandardOutput();
}

bool setQueuePaper(const QString& queue, const QString& paper, QString* problem) {
    return runCupsTool(QStringLiteral("lpadmin"), {QStringLiteral("-p"), queue, QStringLiteral("-o"),
                                                  QStringLiteral("PageSize=") + paper},
                       problem)
        .has_value();
}

}  // namespace

QueuePaper::QueuePaper(const PrintQueue& queue, const QString& paper)
    : queue_(queue.name), before_(QPrinterInfo::printerInfo(queue.name).defaultPageSize().key()) {
    if (before_.isEmpty()) {
        // Nothing is changed then, and the destructor skips setting the paper back.
        problem_ = QStringLiteral("the paper of %1 is unknown").arg(queue_);
        return;
    }
    setQueuePaper(queue_, paper, &problem_);
}

QueuePaper::~QueuePaper() {
    QString problem;
    // A destructor cannot stop the test, so a failed restore is recorded as a failure and the test
    // goes on.
    if (!before_.isEmpty() && !setQueuePaper(queue_, before_, &problem))
        ADD_FAILURE() << "the paper of " << queue_.toStdString() << " could not be set back: " << problem.toStdString();
}

}  // namespace tresko::test
