#include "platform/db/key_index.h"

#include <algorithm>

namespace tresko::db {

quint64 KeyIndex::hashOf(QByteArrayView text) {
    // FNV-1a over the folded bytes, then mixed so that the low bits, which pick the slot,
    // depend on every byte: keys that differ in their last digit land far apart.
    quint64 hash = 14695981039346656037ULL;
    for (char c : text) {
        hash ^= static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        hash *= 1099511628211ULL;
    }
    hash ^= hash >> 30;
    hash *= 0xbf58476d1ce4e5b9ULL;
    hash ^= hash >> 27;
    hash *= 0x94d049bb133111ebULL;
    hash ^= hash >> 31;
    return hash ? hash : 1;
}

std::optional<QByteArray> KeyIndex::textOf(const QVariant& key) {
    if (!key.isValid() || key.isNull()) return std::nullopt;
    switch (key.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
        return QByteArray::number(key.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QByteArray::number(key.toULongLong());
    case QMetaType::Bool:
        return QByteArray::number(key.toBool() ? 1 : 0);
    case QMetaType::QByteArray:
        return key.toByteArray();
    default:
        return key.toString().toUtf8();
    }
}

void KeyIndex::add(int row, quint64 hash) {
    if (row >= static_cast<int>(hashOfRow_.size())) hashOfRow_.resize(std::size_t(row) + 1, 0);
    if (hashOfRow_[row] == hash) return;
    hashOfRow_[row] = hash;
    // Half full at most, so that a search meets a free slot within a few steps.
    if ((used_ + 1) * 2 > slots_.size()) {
        rebuild(std::max<std::size_t>(64, slots_.size() * 2));
        return;
    }
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = hash & mask;
    while (slots_[slot] != 0) slot = (slot + 1) & mask;
    slots_[slot] = row + 1;
    ++used_;
}

void KeyIndex::remove(int row) {
    // Its slot stays, skipped by every search, until the table is rebuilt.
    if (row >= 0 && row < static_cast<int>(hashOfRow_.size())) hashOfRow_[row] = 0;
}

std::vector<int> KeyIndex::rows(quint64 hash) const {
    std::vector<int> found;
    if (slots_.empty()) return found;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hash & mask; slots_[slot] != 0; slot = (slot + 1) & mask) {
        const int row = slots_[slot] - 1;
        if (hashOfRow_[row] == hash) found.push_back(row);
    }
    // A row filed, taken off and filed again under the same hash has two slots.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

void KeyIndex::rebuild(std::size_t slotCount) {
    std::size_t filed = 0;
    for (quint64 hash : hashOfRow_) filed += hash != 0;
    while (filed * 2 > slotCount) slotCount *= 2;
    slots_.assign(slotCount, 0);
    used_ = 0;
    const std::size_t mask = slotCount - 1;
    for (std::size_t row = 0; row < hashOfRow_.size(); ++row) {
        if (hashOfRow_[row] == 0) continue;
        std::size_t slot = hashOfRow_[row] & mask;
        while (slots_[slot] != 0) slot = (slot + 1) & mask;
        slots_[slot] = static_cast<int>(row) + 1;
        ++used_;
    }
}

}  // namespace tresko::db
