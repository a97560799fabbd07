/*
 * Makes the e-mail case's reference attachments: a pool of threads shrinks each JPEG with libvips
 * into an in-memory JPEG, and only when every file succeeded are the results uuencoded one after
 * another into a single text. startVips must run first, since mailAttachments calls libvips
 * without starting it. Each thread claims the next file index from a shared counter and writes
 * only that file's slot, so the output keeps the files' order whatever order the threads finish
 * in.
 */
#include "mail_reference.h"

#include <vips/vips.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

namespace {

// One line of uuencoding: its length, then every three bytes as four characters of six bits.
void uuencodeLine(const unsigned char* bytes, std::size_t count, std::string& text) {
    // Zero maps to a backquote rather than a space, so no line has trailing blanks; any other
    // value becomes its low six bits plus 32.
    const auto character = [](unsigned value) { return char(value ? (value & 0x3f) + ' ' : '`'); };
    // The length character: a full line of 45 bytes gives 45 + 32, an 'M', followed by 60
    // characters.
    text += character(unsigned(count));
    for (std::size_t i = 0; i < count; i += 3) {
        const unsigned a = bytes[i];
        const unsigned b = i + 1 < count ? bytes[i + 1] : 0;
        const unsigned c = i + 2 < count ? bytes[i + 2] : 0;
        text += character(a >> 2);
        text += character(((a << 4) | (b >> 4)) & 0x3f);
        text += character(((b << 2) | (c >> 6)) & 0x3f);
        text += character(c & 0x3f);
    }
    text += '\n';
}

void uuencode(const std::string& name, const std::string& bytes, std::string& text) {
    text += "begin 644 " + name + '\n';
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t at = 0; at < bytes.size(); at += 45) uuencodeLine(data + at, std::min<std::size_t>(45, bytes.size() - at), text);
    // The lone backquote is a line of length zero, which marks the end of the data before "end".
    text += "`\nend\n";
}

std::string baseName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool startVips(const char* program, std::string* error) {
    if (VIPS_INIT(program) != 0) {
        *error = vips_error_buffer();
        return false;
    }
    vips_cache_set_max(0);
    // One picture a thread: the threads share the pictures out, not the rows of one.
    vips_concurrency_set(1);
    return true;
}

MailAttachments mailAttachments(const std::vector<std::string>& files, int width, int quality, int threads) {
    MailAttachments made;
    std::vector<std::string> jpegs(files.size());
    std::atomic<std::size_t> next{0};
    std::mutex failing;
    const auto work = [&] {
        // The atomic post-increment hands each index to exactly one thread.
        for (std::size_t k; (k = next++) < files.size();) {
            VipsImage* shrunk = nullptr;
            void* buffer = nullptr;
            size_t length = 0;
            // A height of VIPS_MAX_COORD leaves only the width to bound the shrink, so the aspect
            // ratio is kept.
            const bool saved = vips_thumbnail(files[k].c_str(), &shrunk, width, "height", VIPS_MAX_COORD, nullptr) == 0 &&
                               vips_jpegsave_buffer(shrunk, &buffer, &length, "Q", quality, nullptr) == 0;
            if (saved) {
                jpegs[k].assign(static_cast<const char*>(buffer), length);
                if (k == 0) {
                    made.width = vips_image_get_width(shrunk);
                    made.height = vips_image_get_height(shrunk);
                }
            } else {
                const std::lock_guard<std::mutex> lock(failing);
                made.error = files[k] + ": " + vips_error_buffer();
            }
            g_free(buffer);
            if (shrunk) g_object_unref(shrunk);
        }
    };
    std::vector<std::thread> running;
    // A threads value of zero or less still starts one thread.
    for (int t = 0; t < std::max(1, threads); ++t) running.emplace_back(work);
    for (std::thread& thread : running) thread.join();
    // With any failure the text stays empty and only the error is returned.
    if (made.error.empty())
        for (std::size_t k = 0; k < files.size(); ++k) uuencode(baseName(files[k]), jpegs[k], made.text);
    return made;
}
