// The e-mail case's reference: the attachments made by libvips in this process, with no
// Qt in between.
#pragma once

#include <string>
#include <vector>

// Starts libvips once for the process, without its cache of results (every round must do
// the work again); false with the reason in `error` when it cannot start.
bool startVips(const char* program, std::string* error);

struct MailAttachments {
    std::string text;
    int width = 0;  // of the first picture made
    int height = 0;
    std::string error;  // why a picture failed; the text is empty then
};

// Each JPEG shrunk to `width` pixels wide and saved in memory as a JPEG of `quality`, the
// files shared out over `threads` threads; then each one uuencoded, in the files' order,
// into one text as uuencode writes it ("begin 644 NAME", lines of 45 bytes, "end").
MailAttachments mailAttachments(const std::vector<std::string>& files, int width, int quality, int threads);
