#include "platform/db/key_index.h"

#include <QHashFunctions>
#include <QVarLengthArray>

#include <algorithm>

namespace tresko::db {

quint64 KeyIndex::hashOf(QByteArrayView text) {
    QVarLengthArray<char, 64> folded(text.size());
    std::transform(text.begin(), text.end(), folded.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    const quint64 hash = qHashBits(folded.constData(), std::size_t(folded.size()), 0);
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
