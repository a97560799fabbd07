// Chromium's headless shell driven through its DevTools protocol over a pipe: loads pages
// the program wrote and reports every request that failed, every script error and every
// error on the console, the way a user's browser would meet them.
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <set>
#include <vector>

namespace tresko::test {

class HeadlessBrowser {
public:
    // The browser program, empty when it is not installed.
    static QString program();

    // Starts the browser with a profile of its own; check started().
    HeadlessBrowser();
    ~HeadlessBrowser();
    HeadlessBrowser(const HeadlessBrowser&) = delete;
    HeadlessBrowser& operator=(const HeadlessBrowser&) = delete;

    bool started() const { return !session_.isEmpty(); }
    // Why the browser did not start or stopped answering.
    QString problem() const { return problem_; }

    // What went wrong while pages loaded: "failed URL: error", "exception: text",
    // "console: text"; empty when nothing did.
    QStringList troubles() const { return troubles_; }
    void clearTroubles() { troubles_.clear(); }

    // Opens the address and waits until it and every frame and picture in it has loaded
    // and nothing more is asked for; false when that took too long.
    bool load(const QString& url);
    // Waits until no frame loads and nothing is asked for any more (after a click that
    // loads a frame or the page, say).
    bool settle();
    // The value of a JavaScript expression in a frame of the page, found by its name
    // (empty for the page itself).
    QJsonValue evaluate(const QString& expression, const QString& frameName = {});
    // The page as the window shows it, as PNG.
    bool screenshot(const QString& path);

private:
    // Sends a command and waits for its answer; events read meanwhile are handled.
    QJsonObject call(const QString& method, const QJsonObject& params = {}, bool inSession = true);
    // Reads what the browser wrote, handling events, for at most `milliseconds`; false when
    // the pipe closed.
    bool pump(int milliseconds);
    void handle(const QJsonObject& message);
    QString frameId(const QString& frameName);

    QTemporaryDir profile_;
    QProcess process_;
    int commands_ = -1;  // our end of the pipe the browser reads commands from
    int answers_ = -1;   // our end of the pipe it writes answers and events to
    QByteArray pending_;
    int nextId_ = 0;
    std::map<int, QJsonObject> answered_;
    QString session_;
    QString problem_;
    QStringList troubles_;
    std::map<QString, QString> requested_;  // unfinished requests: id to address
    std::map<QString, int> contexts_;       // frame id to its page's script context
    std::set<QString> loading_;             // frames loading a page
    bool loaded_ = true;                    // the page asked for last has fired its load event
};

}  // namespace tresko::test
