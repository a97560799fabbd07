/*
 * Drives a headless Chromium over the DevTools protocol through two pipes. The constructor starts
 * the browser, opens a blank page and attaches one flat session to it. call writes a
 * NUL-terminated JSON command and pumps the answer pipe until the answer with its id comes back.
 * handle files answers by id and keeps state from events: open requests, frames still loading, the
 * load event, each frame's default execution context, and a list of troubles. settle uses that
 * state to decide when a page has loaded, and evaluate uses it to find a frame's context; failures
 * are written to problem_ rather than thrown.
 */
#include "support/headless_browser.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace tresko::test {

namespace {

constexpr int kPatience = 20000;  // milliseconds a page may take to load
constexpr int kQuiet = 400;       // milliseconds without a request that count as loaded

}  // namespace

// Searches PATH; an empty result makes the constructor give up before any pipe is used.
QString HeadlessBrowser::program() {
    return QStandardPaths::findExecutable(QStringLiteral("chromium-headless-shell"));
}

HeadlessBrowser::HeadlessBrowser() {
    int commands[2] = {-1, -1};
    int answers[2] = {-1, -1};
    if (program().isEmpty() || !profile_.isValid() || pipe2(commands, O_CLOEXEC) != 0 || pipe2(answers, O_CLOEXEC) != 0) {
        problem_ = QStringLiteral("chromium-headless-shell is not installed, or no pipe or profile could be made");
        return;
    }
    // The protocol's pipe is the browser's descriptors 3 (commands) and 4 (answers).
    const int browserReads = commands[0];
    // The browser reads commands from one pipe's read end and writes answers into the other pipe's
    // write end; this process keeps the opposite ends.
    const int browserWrites = answers[1];
    // Runs in the child between fork and exec; the copies dup2 makes on 3 and 4 lose O_CLOEXEC, so
    // they survive the exec while the originals close.
    process_.setChildProcessModifier([browserReads, browserWrites] {
        ::dup2(browserReads, 3);
        ::dup2(browserWrites, 4);
    });
    // Merged output is sent to the null device, so the browser's own logging never fills a pipe
    // that nothing reads.
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.start(program(), {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
                               QStringLiteral("--disable-background-networking"), QStringLiteral("--disable-component-update"),
                               QStringLiteral("--disable-sync"), QStringLiteral("--no-first-run"),
                               QStringLiteral("--user-data-dir=") + profile_.path(), QStringLiteral("--remote-debugging-pipe"),
                               QStringLiteral("--window-size=1280,900"), QStringLiteral("about:blank")});
    ::close(browserReads);
    ::close(browserWrites);
    // With this process's copies of the browser's ends closed just above, the browser exiting
    // makes read on answers_ return 0, which pump reports as a stop.
    commands_ = commands[1];
    answers_ = answers[0];
    if (!process_.waitForStarted()) {
        problem_ = QStringLiteral("chromium-headless-shell did not start: ") + process_.errorString();
        return;
    }
    // Browser-level calls carry no session id; the page's targetId comes from the first answer and
    // feeds the attach.
    const QJsonObject target = call(QStringLiteral("Target.createTarget"), {{"url", "about:blank"}}, false);
    const QJsonObject attached = call(QStringLiteral("Target.attachToTarget"),
                                      {{"targetId", target["result"]["targetId"]}, {"flatten", true}}, false);
    const QString session = attached["result"]["sessionId"].toString();
    // When a call failed it has already set a more specific problem_, which is kept.
    if (session.isEmpty()) {
        if (problem_.isEmpty()) problem_ = QStringLiteral("no page to attach to");
        return;
    }
    session_ = session;
    // Turning these domains on makes the browser send the events that handle records.
    for (const char* domain : {"Page.enable", "Network.enable", "Runtime.enable", "Log.enable"}) call(QString::fromLatin1(domain));
}

HeadlessBrowser::~HeadlessBrowser() {
    if (commands_ >= 0) ::close(commands_);  // the browser ends when its pipe closes
    // The browser gets time to leave on its own before it is killed; answers_ closes only after it
    // has gone.
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
    if (answers_ >= 0) ::close(answers_);
}

// Gives an empty object when the write fails or no answer comes within kPatience; an answer that
// carries an error is still returned, with its message copied into problem_.
QJsonObject HeadlessBrowser::call(const QString& method, const QJsonObject& params, bool inSession) {
    // Ids only grow, so every command in this browser's life has its own.
    const int id = ++nextId_;
    QJsonObject command{{"id", id}, {"method", method}, {"params", params}};
    if (inSession) command["sessionId"] = session_;
    // On this pipe, each message ends with a NUL byte.
    const QByteArray bytes = QJsonDocument(command).toJson(QJsonDocument::Compact) + '\0';
    if (commands_ < 0 || ::write(commands_, bytes.constData(), size_t(bytes.size())) != bytes.size()) {
        problem_ = QStringLiteral("the browser takes no more commands");
        return {};
    }
    QElapsedTimer waited;
    waited.start();
    // Events and other answers read while waiting are stored by handle, so a later call may find
    // its answer already in answered_.
    while (!answered_.count(id) && waited.elapsed() < kPatience)
        if (!pump(100)) break;
    const auto answer = answered_.find(id);
    if (answer == answered_.end()) {
        problem_ = QStringLiteral("no answer to ") + method;
        return {};
    }
    const QJsonObject result = answer->second;
    // Erased, so answered_ holds only answers that no call has taken yet.
    answered_.erase(answer);
    if (result.contains("error")) problem_ = method + QStringLiteral(": ") + result["error"]["message"].toString();
    return result;
}

// Waits up to the given time for bytes from the browser; returns true when nothing came or the
// messages were handled, false once the pipe ends or fails.
bool HeadlessBrowser::pump(int milliseconds) {
    pollfd readable{answers_, POLLIN, 0};
    if (::poll(&readable, 1, milliseconds) <= 0) return answers_ >= 0;
    char buffer[65536];
    const ssize_t got = ::read(answers_, buffer, sizeof buffer);
    if (got <= 0) {
        problem_ = QStringLiteral("the browser stopped");
        return false;
    }
    pending_.append(buffer, got);
    // A message split across reads waits in pending_: with "{a}\0{b" read, {a} is handled and "{b"
    // is kept until its NUL arrives.
    for (qsizetype end = pending_.indexOf('\0'); end >= 0; end = pending_.indexOf('\0')) {
        handle(QJsonDocument::fromJson(pending_.left(end)).object());
        pending_.remove(0, end + 1);
    }
    return true;
}

void HeadlessBrowser::handle(const QJsonObject& message) {
    // Only answers carry an id; everything else is an event.
    if (message.contains("id")) {
        answered_[message["id"].toInt()] = message;
        return;
    }
    const QString method = message["method"].toString();
    const QJsonObject params = message["params"].toObject();
    const QString request = params["requestId"].toString();
    if (method == "Network.requestWillBeSent") {
        // Maps each request id to its URL, so a failed or stuck request can be named.
        requested_[request] = params["request"]["url"].toString();
    } else if (method == "Network.loadingFinished") {
        requested_.erase(request);
    } else if (method == "Network.loadingFailed") {
        // A frame's request given up for another one, as a page navigates away, failed nothing.
        if (!params["canceled"].toBool())
            troubles_ << QStringLiteral("failed %1: %2").arg(requested_[request], params["errorText"].toString());
        requested_.erase(request);
    } else if (method == "Network.responseReceived") {
        const int status = params["response"]["status"].toInt();
        if (status >= 400) troubles_ << QStringLiteral("status %1 for %2").arg(status).arg(params["response"]["url"].toString());
        // A sound is read as it plays, for as long as it plays: found is loaded enough.
        const QString type = params["response"]["mimeType"].toString();
        if (type.startsWith("audio/") || type.startsWith("video/")) requested_.erase(request);
    } else if (method == "Runtime.exceptionThrown") {
        const QJsonObject details = params["exceptionDetails"].toObject();
        troubles_ << QStringLiteral("exception: %1 %2 (%3)")
                         .arg(details["text"].toString(), details["exception"]["description"].toString(), details["url"].toString());
    } else if (method == "Runtime.consoleAPICalled") {
        const QString type = params["type"].toString();
        if (type == "error" || type == "assert")
            troubles_ << QStringLiteral("console: ") + QJsonDocument(params["args"].toArray()).toJson(QJsonDocument::Compact);
    } else if (method == "Log.entryAdded") {
        const QJsonObject entry = params["entry"].toObject();
        if (entry["level"].toString() == "error")
            troubles_ << QStringLiteral("console: %1 (%2)").arg(entry["text"].toString(), entry["url"].toString());
    } else if (method == "Runtime.executionContextCreated") {
        const QJsonObject context = params["context"].toObject();
        // Only a frame's default context is kept, one per frame id; a later one for the same frame
        // replaces the earlier.
        if (context["auxData"]["isDefault"].toBool()) contexts_[context["auxData"]["frameId"].toString()] = context["id"].toInt();
    } else if (method == "Page.loadEventFired") {
        loaded_ = true;
    } else if (method == "Page.frameStartedLoading") {
        loading_.insert(params["frameId"].toString());
    } else if (method == "Page.frameStoppedLoading") {
        loading_.erase(params["frameId"].toString());
    }
}

// True once the load event has fired, no request or frame load is open, and that count has stayed
// the same for kQuiet ms. With the count falling to 0 at 1000 ms and the load already fired, it
// returns at about 1400 ms. Any change of the count, up or down, restarts the quiet timer.
bool HeadlessBrowser::settle() {
    QElapsedTimer waited;
    waited.start();
    QElapsedTimer quiet;
    quiet.start();
    std::size_t open = requested_.size() + loading_.size();
    while (waited.elapsed() < kPatience) {
        if (!pump(50)) return false;
        if (requested_.size() + loading_.size() != open) {
            open = requested_.size() + loading_.size();
            quiet.restart();
        }
        if (loaded_ && open == 0 && quiet.elapsed() >= kQuiet) return true;
    }
    problem_ = QStringLiteral("still loading: ") + (requested_.empty() ? QStringLiteral("the page") : requested_.begin()->second);
    return false;
}

bool HeadlessBrowser::load(const QString& url) {
    // Cleared first, so the previous page's load event cannot count for this one.
    loaded_ = false;
    const QJsonObject navigated = call(QStringLiteral("Page.navigate"), {{"url", url}});
    // A navigation that reports an error is only noted among the troubles; settle still waits on
    // whatever loads.
    if (navigated["result"]["errorText"].isString()) troubles_ << QStringLiteral("failed %1: %2").arg(url, navigated["result"]["errorText"].toString());
    return settle();
}

// Walks the frame tree breadth-first. An empty name matches only the root, and the root is never
// matched by its name; the first match wins, and an empty id comes back when nothing matches.
QString HeadlessBrowser::frameId(const QString& frameName) {
    const QJsonObject tree = call(QStringLiteral("Page.getFrameTree"));
    std::vector<QJsonObject> frames{tree["result"]["frameTree"].toObject()};
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const QJsonObject frame = frames[i]["frame"].toObject();
        if (i == 0 ? frameName.isEmpty() : frame["name"].toString() == frameName) return frame["id"].toString();
        // New children are appended to the vector being walked by index, so each level is visited
        // after the one above it.
        for (const QJsonValue child : frames[i]["childFrames"].toArray()) frames.push_back(child.toObject());
    }
    return {};
}

QJsonValue HeadlessBrowser::evaluate(const QString& expression, const QString& frameName) {
    const auto context = contexts_.find(frameId(frameName));
    if (context == contexts_.end()) {
        problem_ = QStringLiteral("no frame named ") + frameName;
        return {};
    }
    // returnByValue makes the browser send the result itself as JSON, rather than a handle to an
    // object in the page.
    const QJsonObject answer = call(QStringLiteral("Runtime.evaluate"),
                                    {{"expression", expression}, {"contextId", context->second}, {"returnByValue", true}});
    if (answer["result"]["exceptionDetails"].isObject())
        problem_ = QStringLiteral("the expression failed: ") + answer["result"]["exceptionDetails"]["text"].toString();
    return answer["result"]["result"]["value"];
}

bool HeadlessBrowser::screenshot(const QString& path) {
    const QJsonObject shot = call(QStringLiteral("Page.captureScreenshot"), {{"format", "png"}});
    // A failed capture has no data, which decodes to empty bytes and makes the method return false
    // without writing the file.
    const QByteArray png = QByteArray::fromBase64(shot["result"]["data"].toString().toLatin1());
    QFile file(path);
    return !png.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(png) == png.size();
}

}  // namespace tresko::test
