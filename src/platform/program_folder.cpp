#include "platform/program_folder.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>

#include <atomic>
#include <filesystem>
#include <optional>

namespace tresko {

ProgramFolder::ProgramFolder(const QString& root) : root_(QDir::cleanPath(QDir(root).absolutePath())) {}

QString ProgramFolder::path(const QString& relative) const {
    const QString found = findIgnoringCase(root_, relative);
    return found.isEmpty() ? QDir::cleanPath(root_ + u'/' + relative) : found;
}

namespace {

using Stamp = std::filesystem::file_time_type;

// A folder's names by their case-folded form. A photo missing from a folder of tens of
// thousands would otherwise cost a full listing of it for every picture shown: the
// names are kept until the folder changes.
struct Listing {
    bool listed = false;
    std::optional<Stamp> modified;
    QHash<QString, QString> names;
    QSet<QString> crowded;  // folded forms that more than one name shares
    int writers = 0;        // the FoldersBeingWritten that hold the folder
};

QMutex listingsMutex;
QHash<QString, Listing> listings;
std::atomic<int> listingCount{0};

void list(const QString& folder, Listing& listing, std::optional<Stamp> modified) {
    ++listingCount;
    listing.listed = true;
    listing.modified = modified;
    listing.names.clear();
    listing.crowded.clear();
    // Read name by name: a listing of the whole folder at once holds a file information
    // of every name, tens of megabytes for the photos of a full album.
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        const QString entry = entries.fileName();
        const QString folded = entry.toCaseFolded();
        if (listing.names.contains(folded))
            listing.crowded.insert(folded);  // the first listed stays
        else
            listing.names.insert(folded, entry);
    }
}

// The folder's modification time; none when it cannot be read, which matches no listing.
std::optional<Stamp> modifiedTime(const QString& folder) {
    std::error_code unknown;
    const Stamp modified = std::filesystem::last_write_time(QFile::encodeName(folder).toStdString(), unknown);
    return unknown ? std::nullopt : std::optional(modified);
}

QString entryIgnoringCase(const QString& folder, const QString& name) {
    const std::optional<Stamp> modified = modifiedTime(folder);
    QMutexLocker lock(&listingsMutex);
    Listing& listing = listings[folder];
    const bool current = listing.listed && (listing.writers > 0 || (modified && listing.modified == modified));
    if (!current) list(folder, listing, modified);
    return listing.names.value(name.toCaseFolded());
}

// The listing of a folder being written that holds the path's folder, or null.
Listing* writtenListing(const QString& path) {
    const auto found = listings.find(QDir::cleanPath(QFileInfo(path).path()));
    return found != listings.end() && found->writers > 0 && found->listed ? &*found : nullptr;
}

}  // namespace

QString findIgnoringCase(const QString& base, const QString& relative) {
    const QString exact = QDir::cleanPath(base + u'/' + relative);
    if (QFileInfo::exists(exact)) return exact;
    QString current = QDir::cleanPath(base);
    const QStringList parts = QDir::fromNativeSeparators(relative).split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const QString direct = current + u'/' + part;
        if (QFileInfo::exists(direct)) {
            current = direct;
            continue;
        }
        const QString match = entryIgnoringCase(current, part);
        if (match.isEmpty()) return {};
        current += u'/' + match;
    }
    return current;
}

FoldersBeingWritten::FoldersBeingWritten(QStringList folders) : folders_(std::move(folders)) {
    QMutexLocker lock(&listingsMutex);
    for (QString& folder : folders_) {
        folder = QDir::cleanPath(folder);
        Listing& listing = listings[folder];
        // What changed before the writing began is checked as always, once.
        if (listing.writers++ == 0 && listing.listed) {
            const std::optional<Stamp> modified = modifiedTime(folder);
            if (!modified || listing.modified != modified) listing.listed = false;
        }
    }
}

FoldersBeingWritten::~FoldersBeingWritten() {
    QMutexLocker lock(&listingsMutex);
    for (const QString& folder : folders_) --listings[folder].writers;
}

void FoldersBeingWritten::noteCreated(const QString& path) const {
    QMutexLocker lock(&listingsMutex);
    Listing* listing = writtenListing(path);
    if (!listing) return;  // not listed yet: the first lookup will see the file
    const QString name = QFileInfo(path).fileName();
    const QString folded = name.toCaseFolded();
    const auto kept = listing->names.constFind(folded);
    if (kept == listing->names.cend())
        listing->names.insert(folded, name);
    else if (*kept != name)
        listing->listed = false;  // which of the two names comes first is the listing's to say
}

void FoldersBeingWritten::noteRemoved(const QString& path) const {
    QMutexLocker lock(&listingsMutex);
    Listing* listing = writtenListing(path);
    if (!listing) return;
    const QString name = QFileInfo(path).fileName();
    const QString folded = name.toCaseFolded();
    const auto kept = listing->names.find(folded);
    if (kept == listing->names.end() || *kept != name) return;
    if (listing->crowded.contains(folded))
        listing->listed = false;  // another name of the same letters may be left
    else
        listing->names.erase(kept);
}

int folderListings() {
    return listingCount;
}

}  // namespace tresko
