#pragma once

// The stored form of one map object in a layer: a fixed 56-byte record in the layer's ".Objects"
// table whose row id is the object's id, with its texts in ".Data" and its chains in ".Chains".
// The link keeps the layer's R-tree in step with every write and deletion.

#include "engine/core/objects/data_link.h"
#include "engine/core/sdb/sdb_object.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace orvane::engine {

class TGSDBLayer;

// The 56 bytes of a record, field by field.
struct SdbObjectRecord {
    static constexpr std::size_t kSize = 56;

    std::uint8_t Kind = 0;
    std::uint8_t State = 0;
    double DateTime = 0;
    std::uint16_t PresenterID = 0;
    TGMER MER;
    TGPointLL Centroid;
    RowId ChainsRow = 0;
    RowId CSLRow = 0;
    RowId UserIDRow = 0;

    // Reads a record; false when fewer than 56 bytes are given.
    static bool Parse(std::span<const std::byte> bytes, SdbObjectRecord& record);
    std::array<std::byte, kSize> Bytes() const;
};

class TGSDBDataLink final : public TGDataLink {
public:
    // Reads the record when `row` is not 0; a record that cannot be read is logged and the link
    // kept as it is.
    TGSDBDataLink(TGSDBLayer& layer, RowId row);

    std::string_view ClassName() const override { return "TGSDBDataLink"; }

    TGPointLL GetCentroid() override { return record_.Centroid; }
    void SetCentroid(const TGPointLL& centroid) override;
    double GetDateTime() override { return record_.DateTime; }
    void SetDateTime(double value) override;
    TGMER GetMER() override;
    void SetMER(const TGMER& mer) override;
    std::uint32_t GetID() override { return rowId_; }
    std::uint8_t GetKind() override { return record_.Kind; }
    void SetKind(std::uint8_t kind) override;
    std::int32_t GetPresenterID() override { return record_.PresenterID; }
    void SetPresenterID(std::int32_t id) override;
    std::string GetCSL() override;
    void SetCSL(const std::string& text) override;
    std::uint8_t GetState() override { return record_.State; }
    void SetState(std::uint8_t state) override;
    std::string GetUserID() override;
    void SetUserID(const std::string& text) override;
    void Write() override;
    void Read() override;
    void Delete() override;
    void ReadChains(TGStream& stream) override;
    void WriteChains(TGStream& stream) override;
    void Clear() override;

    RowId GetCSLRow() const { return record_.CSLRow; }
    RowId GetChainsRow() const { return record_.ChainsRow; }
    const SdbObjectRecord& Record() const { return record_; }
    // Copies another stored object into this layer: fields, texts and chains.
    void CopyFrom(TGSDBDataLink& other);
    // The object as an "OBJ" element of a layer dump.
    void DumpXML(TGXML_Element& element);

private:
    // Replaces a text row: the old one is deleted, a non-blank text stored trimmed as a new one.
    RowId ReplaceText(RowId old, const std::string& text);

    TGSDBLayer* layer_;
    RowId rowId_ = 0;
    SdbObjectRecord record_;
};

}  // namespace orvane::engine
