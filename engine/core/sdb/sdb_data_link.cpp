/*
 * Keeps one stored map object: its fixed fields in a 56-byte record of the layer's Objects table,
 * its two texts and its chains in rows of the Data and Chains tables, referenced from the record
 * by row ids where 0 means none. Setters change only the in-memory record and set Modified. Write
 * stores the record and moves the object's R-tree entry, and Delete removes the dependent rows,
 * the index entry and the record.
 */
#include "engine/core/sdb/sdb_data_link.h"

#include "engine/core/base/log.h"
#include "engine/core/base/stream.h"
#include "engine/core/geometry/chain_store.h"
#include "engine/core/sdb/sdb_layer.h"
#include "engine/core/xml/xml_element.h"

#include <algorithm>

namespace orvane::engine {
namespace {

std::string trimmed(const std::string& text)
{
    const auto isBlank = [](unsigned char c) { return c <= ' '; };
    auto begin = std::find_if_not(text.begin(), text.end(), isBlank);
    auto end = std::find_if_not(text.rbegin(), std::string::const_reverse_iterator(begin), isBlank).base();
    return std::string(begin, end);
}

// A stored rectangle of no width or height is indexed and answered as one unit.
TGMER atLeastOneUnit(TGMER mer)
{
    // Only exactly zero is widened: Left 5, Bottom 7 with Width 0 and Height 0 becomes a 1 by 1
    // rectangle, while other sizes pass unchanged.
    if (mer.Width == 0)
        mer.Width = 1;
    if (mer.Height == 0)
        mer.Height = 1;
    return mer;
}

}  // namespace

bool SdbObjectRecord::Parse(std::span<const std::byte> bytes, SdbObjectRecord& record)
{
    // The fields add up to 56 bytes: 1+1+8+2, four MER ints (16), three centroid ints (12), three
    // row ids (12) and 4 skipped bytes. The answer rests on the reader after every read, so a
    // buffer short by even the last 4 bytes is refused.
    ByteReader reader(bytes);
    record.Kind = reader.read<std::uint8_t>();
    record.State = reader.read<std::uint8_t>();
    record.DateTime = reader.read<double>();
    record.PresenterID = reader.read<std::uint16_t>();
    record.MER.Left = reader.read<std::int32_t>();
    record.MER.Bottom = reader.read<std::int32_t>();
    record.MER.Width = reader.read<std::int32_t>();
    record.MER.Height = reader.read<std::int32_t>();
    record.Centroid.Longitude = reader.read<std::int32_t>();
    record.Centroid.Latitude = reader.read<std::int32_t>();
    record.Centroid.Height = reader.read<std::int32_t>();
    record.ChainsRow = reader.read<std::uint32_t>();
    record.CSLRow = reader.read<std::uint32_t>();
    record.UserIDRow = reader.read<std::uint32_t>();
    reader.skip(4);
    return reader.ok();
}

std::array<std::byte, SdbObjectRecord::kSize> SdbObjectRecord::Bytes() const
{
    ByteWriter writer;
    writer.write(Kind);
    writer.write(State);
    writer.write(DateTime);
    writer.write(PresenterID);
    writer.write(MER.Left);
    writer.write(MER.Bottom);
    writer.write(MER.Width);
    writer.write(MER.Height);
    writer.write(Centroid.Longitude);
    writer.write(Centroid.Latitude);
    writer.write(Centroid.Height);
    writer.write(ChainsRow);
    writer.write(CSLRow);
    writer.write(UserIDRow);
    writer.write<std::uint32_t>(0);
    std::array<std::byte, kSize> bytes{};
    std::copy(writer.bytes().begin(), writer.bytes().end(), bytes.begin());
    return bytes;
}

TGSDBDataLink::TGSDBDataLink(TGSDBLayer& layer, RowId row) : layer_(&layer), rowId_(row)
{
    // Row 0 is a new object not yet stored. When reading fails, record_ keeps its zero defaults,
    // since Read assigns it only after a full parse.
    if (row == 0)
        return;
    try {
        Read();
    } catch (const std::exception& error) {
        LogError("TGSDBDataLink.Create: Failed to read object " + std::to_string(row) + " (" + error.what() + ")");
    }
}

void TGSDBDataLink::SetCentroid(const TGPointLL& centroid)
{
    record_.Centroid = centroid;
    Modified = true;
}

void TGSDBDataLink::SetDateTime(double value)
{
    record_.DateTime = value;
    Modified = true;
}

TGMER TGSDBDataLink::GetMER()
{
    // The widening is saved into record_ without setting Modified, so a Write after this call
    // stores the widened size.
    record_.MER = atLeastOneUnit(record_.MER);
    return record_.MER;
}

void TGSDBDataLink::SetMER(const TGMER& mer)
{
    record_.MER = mer;
    Modified = true;
}

void TGSDBDataLink::SetKind(std::uint8_t kind)
{
    record_.Kind = kind;
    Modified = true;
}

void TGSDBDataLink::SetPresenterID(std::int32_t id)
{
    // Stored in 16 bits: ids wrap modulo 65,536.
    record_.PresenterID = static_cast<std::uint16_t>(static_cast<std::uint32_t>(id) & 0xFFFF);
    Modified = true;
}

void TGSDBDataLink::SetState(std::uint8_t state)
{
    record_.State = state;
    Modified = true;
}

std::string TGSDBDataLink::GetCSL()
{
    return record_.CSLRow == 0 ? std::string() : layer_->Data().ReadTextRow(record_.CSLRow);
}

std::string TGSDBDataLink::GetUserID()
{
    return record_.UserIDRow == 0 ? std::string() : layer_->Data().ReadTextRow(record_.UserIDRow);
}

RowId TGSDBDataLink::ReplaceText(RowId old, const std::string& text)
{
    // The old row is deleted even when the text is unchanged, so each call gives a new row id; a
    // blank text stores nothing and answers 0, clearing the field.
    if (old != 0)
        layer_->Data().DeleteRow(old);
    const std::string kept = trimmed(text);
    Modified = true;
    return kept.empty() ? 0 : layer_->Data().AddTextRow(kept);
}

void TGSDBDataLink::SetCSL(const std::string& text) { record_.CSLRow = ReplaceText(record_.CSLRow, text); }

void TGSDBDataLink::SetUserID(const std::string& text) { record_.UserIDRow = ReplaceText(record_.UserIDRow, text); }

void TGSDBDataLink::Read()
{
    std::array<std::byte, SdbObjectRecord::kSize> bytes{};
    // Only the bytes actually read go to Parse, so a stored row shorter than 56 bytes fails.
    const auto read = layer_->Objects().ReadRowBuf(rowId_, bytes, bytes.size());
    SdbObjectRecord record;
    if (!SdbObjectRecord::Parse(std::span<const std::byte>(bytes.data(), read), record))
        throw EGException("the record is cut short");
    record_ = record;
    Modified = false;
}

void TGSDBDataLink::Write()
{
    auto& objects = layer_->Objects();
    if (rowId_ != 0) {
        // While the layer is copying, rewriting a stored object does nothing: neither the row nor
        // the index changes, and Modified stays as it was.
        if (layer_->Copying())
            return;
        std::array<std::byte, SdbObjectRecord::kSize> bytes{};
        // The old record is read before being overwritten, because the index entry was keyed by
        // the rectangle of the last write, widened the same way, and can only be removed with that
        // key.
        const auto read = objects.ReadRowBuf(rowId_, bytes, bytes.size());
        SdbObjectRecord old;
        const bool known = SdbObjectRecord::Parse(std::span<const std::byte>(bytes.data(), read), old);
        objects.WriteRow(rowId_, record_.Bytes());
        if (known && !layer_->IndexDeferred())
            layer_->RTree().Delete(atLeastOneUnit(old.MER), rowId_);
    } else {
        rowId_ = objects.AddRow(record_.Bytes());
    }
    // A layer filled by a copy, or with its index deferred, rebuilds its whole index afterwards.
    if (!layer_->IndexDeferred())
        layer_->RTree().Insert(GetMER(), rowId_);
    Modified = false;
}

void TGSDBDataLink::Delete()
{
    if (rowId_ == 0)
        return;
    // Dependent rows go first, then the index entry, then the record; rowId_ set to 0 afterwards
    // makes a second Delete do nothing.
    if (record_.ChainsRow != 0)
        layer_->Chains().DeleteRow(record_.ChainsRow);
    if (record_.CSLRow != 0)
        layer_->Data().DeleteRow(record_.CSLRow);
    if (record_.UserIDRow != 0)
        layer_->Data().DeleteRow(record_.UserIDRow);
    if (!layer_->IndexDeferred())
        layer_->RTree().Delete(GetMER(), rowId_);
    layer_->Objects().DeleteRow(rowId_);
    rowId_ = 0;
    Modified = false;
}

void TGSDBDataLink::Clear()
{
    TGDataLink::Clear();
    record_ = {};
    rowId_ = 0;
}

void TGSDBDataLink::ReadChains(TGStream& stream)
{
    stream.SetPosition(0);
    if (record_.ChainsRow == 0)
        return;
    const auto bytes = layer_->Chains().ReadRow(record_.ChainsRow);
    stream.Write(bytes);
    stream.SetPosition(0);
}

void TGSDBDataLink::WriteChains(TGStream& stream)
{
    // The old chains row is always replaced, even by an empty stream, so ChainsRow changes on each
    // call.
    if (record_.ChainsRow != 0)
        layer_->Chains().DeleteRow(record_.ChainsRow);
    std::vector<std::byte> bytes(static_cast<std::size_t>(std::max<std::int64_t>(stream.Size(), 0)));
    stream.SetPosition(0);
    bytes.resize(stream.Read(bytes));
    record_.ChainsRow = layer_->Chains().AddRow(bytes);
    Modified = true;
}

void TGSDBDataLink::CopyFrom(TGSDBDataLink& other)
{
    // The other MER is taken from its record rather than through GetMER, which would alter the
    // other link. Texts get new rows in this layer's Data table, chains are copied only when the
    // other object has some, and nothing is stored until Write.
    SetState(other.GetState());
    SetKind(other.GetKind());
    SetMER(other.record_.MER);
    SetCentroid(other.GetCentroid());
    SetPresenterID(other.GetPresenterID());
    SetCSL(other.GetCSL());
    SetUserID(other.GetUserID());
    SetDateTime(other.GetDateTime());
    if (other.record_.ChainsRow != 0) {
        TGMemoryStream chains(other.layer_->Chains().ReadRow(other.record_.ChainsRow));
        WriteChains(chains);
    }
}

void TGSDBDataLink::DumpXML(TGXML_Element& element)
{
    // State, DateTime, PresenterID, UserID, Data and Chains appear only when set; the MER is
    // written as stored, without widening.
    element.SetAttribute("Centroid", PointLLToStr(record_.Centroid));
    element.SetAttribute("Kind", std::to_string(record_.Kind));
    if (record_.State != 0)
        element.SetAttribute("State", std::to_string(record_.State));
    if (record_.DateTime != 0)
        element.SetFloatAttribute("DateTime", record_.DateTime, 0);
    if (record_.PresenterID != 0)
        element.SetAttribute("PresenterID", std::to_string(record_.PresenterID));
    if (const std::string user = GetUserID(); !user.empty())
        element.SetAttribute("UserID", user);
    element.SetAttribute("MER", MERToStr(record_.MER));
    if (record_.CSLRow != 0)
        element.AddElement("Data").SetText(GetCSL());
    if (record_.ChainsRow != 0) {
        TGMemoryStream stream(layer_->Chains().ReadRow(record_.ChainsRow));
        TGChainStore chains;
        chains.LoadFromStream(stream);
        chains.SaveToXML(element.AddElement("Chains"));
    }
}

}  // namespace orvane::engine
