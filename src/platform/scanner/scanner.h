// Scanning through SANE: the scanners this machine offers, and one picture acquired from
// one of them off the GUI thread, with progress and cancel.
#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace tresko::scanner {

struct Device {
    QString name;    // what SANE opens, e.g. "test:0"
    QString label;   // vendor, model and type, for a list the user picks from
};

// A SANE session: sane_init on construction, sane_exit on destruction. One at a time in a
// process; the scan window holds one while it is open, so a configuration changed between
// windows (dll.conf, a backend's .conf) is read again. SANE_CONFIG_DIR itself is read once a
// process: the folder stays, its files may change.
class Session {
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // False, with a reason in `error`, when SANE could not be loaded or could not start.
    bool ok() const;
    QString error() const;

    // The devices SANE finds (local ones only); empty when there is none or listing failed
    // (then `error` says why).
    std::vector<Device> devices(QString* error = nullptr) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// What a scan asks of the device: each set only where the device has the option; the
// device's own value stays for the rest.
struct Settings {
    int dpi = 300;                 // resolution
    bool colour = true;            // mode Color (else the device's default mode)
    bool wholeBed = true;          // scan area from the top-left corner to the largest bottom-right
};

struct Result {
    QImage picture;      // null unless the scan succeeded
    bool cancelled = false;
    QString error;       // why the scan failed, when it did and was not cancelled
};

// One acquisition. Opens the device, sets the options (reading them again when a set asks
// for it), reads the frames on a worker thread and delivers the picture on the thread that
// started it. The session must outlive the job.
class Job : public QObject {
    Q_OBJECT
public:
    explicit Job(const Session& session, QObject* parent = nullptr);
    ~Job() override;  // cancels and waits for the worker

    void start(const QString& device, const Settings& settings = {});
    void cancel();  // the result then arrives with cancelled set
    bool running() const;

signals:
    void progress(int percent);  // 0 to 100, as lines arrive
    void finished(const tresko::scanner::Result& result);

private:
    struct Worker;
    std::unique_ptr<Worker> worker_;
};

}  // namespace tresko::scanner
