/*
 * Stores a case-insensitive map from text keys to 32-bit values as table rows and answers lookups
 * through a sorted key list. Keys() scans every row once, cuts each at its first zero byte and
 * sorts by upper-cased ASCII. FindKey binary-searches that list, and the value readers and writers
 * all go through it. Every change to the rows resets the list, so the next lookup rebuilds it from
 * the table.
 */
#include "engine/core/sdb/key_index.h"

#include "engine/core/base/ascii_text.h"

#include <algorithm>

namespace orvane::engine {
namespace {

// Compares upper-cased ASCII, so "abc" and "ABC" are equivalent and neither is less, while a
// prefix sorts first, e.g. "AB" before "abc".
bool lessIgnoringCase(std::string_view a, std::string_view b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return ToUpperAscii(x) < ToUpperAscii(y); });
}

}  // namespace

const TGSDBKeyIndex::KeyList& TGSDBKeyIndex::Keys()
{
    if (!keyList_) {
        KeyList keys;
        ForEachRow([&](RowId row) {
            const auto bytes = ReadRow(row);
            // A row without a zero byte yields the whole row as its key.
            const auto end = std::find(bytes.begin(), bytes.end(), std::byte{0});
            keys.emplace_back(std::string(reinterpret_cast<const char*>(bytes.data()),
                                          static_cast<std::size_t>(end - bytes.begin())),
                              row);
        });
        // Stable, so that of two keys equal but for case the first in table order wins.
        std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return lessIgnoringCase(a.first, b.first); });
        keyList_ = std::move(keys);
    }
    return *keyList_;
}

RowId TGSDBKeyIndex::FindKey(std::string_view key, std::vector<std::byte>* row)
{
    const auto& keys = Keys();
    // Finds the first key not less than `key` ignoring case, which is the first in table order
    // among case-equal keys; the check below rejects a larger key found there.
    const auto found = std::lower_bound(keys.begin(), keys.end(), key,
                                        [](const auto& entry, std::string_view k) { return lessIgnoringCase(entry.first, k); });
    if (found == keys.end() || !EqualsIgnoringAsciiCase(found->first, key))
        return 0;
    if (row != nullptr)
        *row = ReadRow(found->second);
    return found->second;
}

std::size_t TGSDBKeyIndex::ValueOffset(const std::vector<std::byte>& row) const
{
    const auto end = std::find(row.begin(), row.end(), std::byte{0});
    // For the key "AB", the zero byte sits at 2 and the value starts at 3; the row then needs at
    // least 7 bytes to pass the size check.
    const auto offset = static_cast<std::size_t>(end - row.begin()) + 1;
    if (end == row.end() || offset + 4 > row.size())
        Corrupt("a key row holds no value");
    return offset;
}

std::uint32_t TGSDBKeyIndex::GetKeyValue(std::string_view key)
{
    std::vector<std::byte> row;
    if (FindKey(key, &row) == 0)
        return 0;
    return readLittleEndian<std::uint32_t>(row.data() + ValueOffset(row));
}

void TGSDBKeyIndex::AddKey(std::string_view key, std::uint32_t value)
{
    // A zero byte would cut the key short when rows are read back, so it is refused before
    // anything is written.
    if (key.find('\0') != std::string_view::npos)
        throw EGException("TGSDBKeyIndex.AddKey: a key cannot hold a zero byte");
    ByteWriter writer;
    writer.writeBytes(std::as_bytes(std::span<const char>(key.data(), key.size())));
    writer.write<std::uint8_t>(0);
    writer.write(value);
    AddRow(writer.bytes());
    keyList_.reset();
}

void TGSDBKeyIndex::SetKeyValue(std::string_view key, std::uint32_t value)
{
    std::vector<std::byte> row;
    const RowId found = FindKey(key, &row);
    if (found == 0) {
        AddKey(key, value);
        return;
    }
    // Only the four value bytes change, so the key keeps the case it was stored with.
    writeLittleEndian(row.data() + ValueOffset(row), value);
    WriteRow(found, row);
    keyList_.reset();
}

void TGSDBKeyIndex::DeleteKey(std::string_view key)
{
    const RowId found = FindKey(key);
    if (found == 0)
        return;
    DeleteRow(found);
    keyList_.reset();
}

void TGSDBKeyIndex::Clear()
{
    // The list is dropped before the rows go, so no later lookup can return rows of the cleared
    // table.
    keyList_.reset();
    TGSDBTable::Clear();
}

}  // namespace orvane::engine
