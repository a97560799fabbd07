// The test print server's cups-pdf queue (scripts/print_server) as the tests print on it: one
// test at a time, each finding the PDF its job became.
#pragma once

#include <QImage>
#include <QLockFile>
#include <QSet>
#include <QString>

#include <optional>

namespace tresko::test {

struct PrintQueue {
    QString name;
    QString out;      // where cups-pdf writes the jobs' PDFs
    QString pageLog;  // the server's page log: a line a job with its copies
};

// The queue scripts/print_server started, as it exported it; none when there is none.
std::optional<PrintQueue> printQueue();
inline const char* const kNoPrintQueue = "no print queue: scripts/test starts scripts/print_server (as root)";

// The first page of a job the queue printed, rendered at dpi as it was laid out: the queue
// lays a landscape page on upright paper turned a quarter, its top along the paper's left
// edge, as a printer does; such a page is turned back.
QImage renderQueuedPage(const QString& pdf, bool landscape, int dpi);

// The queue held for the jobs of one test: the tests run in processes side by side, so each
// waits for the queue, and the PDFs already there are known not to be its own.
class QueueJob {
public:
    explicit QueueJob(const PrintQueue& queue);

    // The PDF of the job printed since, once the queue has finished it; empty when none came.
    QString waitForPdf();
    // True when the queue finished its work and no PDF came.
    bool nothingPrinted();
    // The copies the job of this PDF was printed with, from the page log; 0 when not found.
    int copies(const QString& pdf) const;

private:
    bool waitUntilIdle();
    QStringList newPdfs() const;

    PrintQueue queue_;
    QLockFile lock_;
    QSet<QString> before_;
};

// The queue's own paper set to another while it lives, and set back after: hold the
// queue's QueueJob meanwhile, so that no other test prints on the changed queue.
class QueuePaper {
public:
    QueuePaper(const PrintQueue& queue, const QString& paper);
    ~QueuePaper();
    QueuePaper(const QueuePaper&) = delete;
    QueuePaper& operator=(const QueuePaper&) = delete;

    // Whether the queue took the paper; why not, when it did not.
    bool set() const { return problem_.isEmpty(); }
    QString problem() const { return problem_; }

private:
    QString queue_;
    QString before_;
    QString problem_;
};

}  // namespace tresko::test
