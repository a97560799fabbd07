// A folder that is written whole beside its place and only then takes it: a web album's
// folder, the page designer's page. While it is written it is <place>.new; the earlier
// folder, while it makes way, is <place>.old. Every folder written this way holds a marker
// file, written first and removed last, so that whatever a killed program left beside a
// place is known for its own, and a folder without it is never taken for one.
#pragma once

#include <QString>

namespace tresko {

class WholeFolder {
public:
    explicit WholeFolder(QString place) : place_(std::move(place)) {}

    QString place() const { return place_; }
    // Where the new folder is written.
    QString staging() const { return place_ + QStringLiteral(".new"); }
    // Where the earlier folder waits while the new one takes its place.
    QString earlier() const { return place_ + QStringLiteral(".old"); }

    // Whether a write left anything beside the place: a staging or an earlier folder.
    bool leftBeside() const;

    // Whether a folder holds the marker: it was written this way.
    static bool isMarked(const QString& folder);

    // Clears what a write that was cut short left at the place: an earlier folder waiting
    // aside goes back where the place is empty, and the rest of such leftovers go. False,
    // with *error set for the user, when a folder of those names is not one of ours or
    // cannot be moved.
    bool recover(QString* error) const;
    // Makes the staging folder with its marker; recover() has cleared the way.
    bool begin(QString* error) const;
    // Puts the finished staging folder in the place, then removes the earlier folder. On
    // failure the earlier folder is back in its place and the staging folder is left to
    // abandon().
    bool finish(QString* error) const;
    // Takes away the staging folder of a write that failed or was given up.
    void abandon() const;

private:
    QString place_;
};

}  // namespace tresko
