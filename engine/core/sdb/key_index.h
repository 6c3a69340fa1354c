#pragma once

// A stored map from text keys to 32-bit values: a row table whose rows are the key, a zero byte
// and the value. Keys compare ignoring ASCII case; a sorted list of them is built on first use
// and dropped after every change.

#include "engine/core/sdb/sdb_table.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvane::engine {

class TGSDBKeyIndex : public TGSDBTable {
public:
    TGSDBKeyIndex(TGSDBSysRoot& root, const std::string& name) : TGSDBTable(root, std::string(), name) {}
    ~TGSDBKeyIndex() override { FlushOnDestruction(); }

    const char* ClassName() const override { return "TGSDBKeyIndex"; }

    // The row of the key, or 0; when found and `row` is given, the row's bytes go there.
    RowId FindKey(std::string_view key, std::vector<std::byte>* row = nullptr);
    // The value stored with the key, 0 when the key is absent.
    std::uint32_t GetKeyValue(std::string_view key);
    void AddKey(std::string_view key, std::uint32_t value);
    void SetKeyValue(std::string_view key, std::uint32_t value);
    void DeleteKey(std::string_view key);
    void Clear() override;

private:
    using KeyList = std::vector<std::pair<std::string, RowId>>;
    const KeyList& Keys();
    // The offset of the value in a row: just past the key's zero byte.
    std::size_t ValueOffset(const std::vector<std::byte>& row) const;

    std::optional<KeyList> keyList_;
};

}  // namespace orvane::engine
