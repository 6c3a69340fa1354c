// Feeds arbitrary bytes to the dBASE/FoxPro table and memo reader and to the version 3 reader on
// top of it. The input's first four bytes (little-endian) give the length of the table; the rest
// of the input after the table is its memo file. Every header, descriptor, record and memo block
// must read inside the bytes: never a crash, a hang or an allocation beyond the input.
#include <cstddef>
#include <cstdint>
#include <span>

#include "genealogy/gen_database.h"
#include "genealogy/velquist/foxpro_database.h"
#include "genealogy/velquist/velquist3_reader.h"

using orvane::genealogy::TFoxProDatabase;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    std::size_t tableSize = data[0] | data[1] << 8 | data[2] << 16 | static_cast<std::size_t>(data[3]) << 24;
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data) + 4, size - 4);
    tableSize = std::min(tableSize, bytes.size());
    const auto table = bytes.first(tableSize);
    const auto memo = bytes.subspan(tableSize);

    TFoxProDatabase database = TFoxProDatabase::FromBytes(table, memo);
    if (database.RecordCount() > table.size())
        __builtin_trap();  // every record takes at least one byte of the table
    std::size_t texts = 0;
    for (; !database.Eof(); database.Next()) {
        (void)database.IsDeleted();
        (void)database.IsZeroed();
        (void)database.ZeroedFields();
        for (int field = -1; field <= static_cast<int>(database.Fields().size()); ++field) {
            (void)database.IsZeroedField(field);
            texts += database.GetFieldString(field).size();
            texts += database.GetFieldMemo(field).size();
        }
    }
    (void)texts;

    // The same bytes as every table of a version 3 file.
    orvane::genealogy::TGenDatabase genealogy;
    orvane::genealogy::TVelquist3Reader reader(genealogy);
    orvane::genealogy::TVelquist3Tables tables;
    for (auto* slot : {&tables.Places, &tables.FactTypes, &tables.Individuals, &tables.Families, &tables.Children,
                       &tables.Events})
        slot->emplace(TFoxProDatabase::FromBytes(table, memo));
    if (reader.ReadTables(tables))
        genealogy.CleanUp();
    return 0;
}
