// Rows found by the value of their key in the same few steps however many rows there
// are: row ids filed under a hash of the key's text in an open-addressing table.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QVariant>

#include <optional>
#include <vector>

namespace tresko::db {

class KeyIndex {
public:
    // The hash of a key as SQLite gives it as text (whole numbers in decimal), ASCII
    // letters without regard to case as criteria compare texts. Never 0.
    static quint64 hashOf(QByteArrayView text);
    // The text of a key as SQLite would give it; none for Null, which no row is found by.
    static std::optional<QByteArray> textOf(const QVariant& key);

    // Files a row under a hash; filed again under another, it is found only under that one.
    void add(int row, quint64 hash);
    // The row is found under no hash until it is filed again.
    void remove(int row);
    // The rows filed under the hash, ascending. Rows whose keys merely share the hash come
    // too: the caller compares the keys.
    std::vector<int> rows(quint64 hash) const;
    bool contains(int row, quint64 hash) const {
        return row >= 0 && row < static_cast<int>(hashOfRow_.size()) && hashOfRow_[row] == hash;
    }

private:
    void rebuild(std::size_t slotCount);

    std::vector<quint64> hashOfRow_;  // by row id; 0 when the row is filed under none
    std::vector<int> slots_;          // row id + 1, 0 for a free slot; a power of two long
    std::size_t used_ = 0;            // slots taken, stale ones included
};

}  // namespace tresko::db
