#include "genealogy/velquist/foxpro_database.h"

#include "engine/core/base/byte_io.h"
#include "fixtures/genealogy/dbf_writer.h"
#include "genealogy/tests/import_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane::genealogy {
namespace {

using Bytes = std::vector<std::byte>;

// Writes a table byte by byte from the format's tables, apart from the fixture writer, so that a
// misreading shared by the writer and the reader shows.
struct HandTable {
    std::uint32_t recordCount = 2;
    std::uint16_t recordSize = 16;
    struct Field {
        const char* name;
        char type;
        std::uint32_t offset;
        std::uint8_t length;
    };
    std::vector<Field> fields = {{"NAME", 'C', 0, 5}, {"NOTE", 'M', 0, 10}};
    std::vector<std::string> records = {" Ann           8", "*Bob            "};
    std::size_t backlink = 0;  // Visual FoxPro: bytes between the terminator and the records

    Bytes bytes() const
    {
        engine::ByteWriter out;
        out.write<std::uint8_t>(0xF5);
        out.writeBytes(Bytes(3));
        out.write<std::uint32_t>(recordCount);
        out.write<std::uint16_t>(static_cast<std::uint16_t>(32 + 32 * fields.size() + 1 + backlink));
        out.write<std::uint16_t>(recordSize);
        out.writeBytes(Bytes(20));
        for (const Field& field : fields) {
            Bytes name(11);
            for (std::size_t i = 0; field.name[i] != 0; ++i)
                name[i] = static_cast<std::byte>(field.name[i]);
            out.writeBytes(name);
            out.write<std::uint8_t>(static_cast<std::uint8_t>(field.type));
            out.write<std::uint32_t>(field.offset);
            out.write<std::uint8_t>(field.length);
            out.writeBytes(Bytes(15));
        }
        out.write<std::uint8_t>(0x0D);
        out.writeBytes(Bytes(backlink, std::byte{'X'}));
        for (const std::string& record : records)
            out.writeBytes(std::as_bytes(std::span(record)));
        return out.take();
    }
};

// A memo file of 64-byte blocks whose block 8 holds "A", 141, "B", 26, 26, and block 9 the
// length given.
Bytes handMemo(std::uint32_t secondLength = 3, std::uint16_t blockSize = 64)
{
    Bytes memo(512 + 128);
    memo[3] = std::byte{10};  // next free block
    memo[6] = static_cast<std::byte>(blockSize >> 8);
    memo[7] = static_cast<std::byte>(blockSize & 0xFF);
    const std::vector<std::uint8_t> first = {0, 0, 0, 1, 0, 0, 0, 5, 'A', 141, 'B', 26, 26};
    std::copy(first.begin(), first.end(), reinterpret_cast<std::uint8_t*>(memo.data()) + 512);
    const std::vector<std::uint8_t> second = {0,
                                              0,
                                              0,
                                              1,
                                              static_cast<std::uint8_t>(secondLength >> 24),
                                              static_cast<std::uint8_t>(secondLength >> 16),
                                              static_cast<std::uint8_t>(secondLength >> 8),
                                              static_cast<std::uint8_t>(secondLength),
                                              'x',
                                              'y',
                                              'z'};
    std::copy(second.begin(), second.end(), reinterpret_cast<std::uint8_t*>(memo.data()) + 576);
    return memo;
}

TEST(FoxProDatabase, ReadsAHandWrittenTableAndMemo)
{
    const Bytes table = HandTable().bytes();
    const Bytes memo = handMemo();
    TFoxProDatabase database = TFoxProDatabase::FromBytes(table, memo);
    ASSERT_TRUE(database.GetActive());
    ASSERT_EQ(database.Fields().size(), 2u);
    // Every displacement is 0 on disk: they follow from the lengths, after the deletion mark.
    EXPECT_EQ(database.Fields()[0].Offset, 1u);
    EXPECT_EQ(database.Fields()[1].Offset, 6u);
    EXPECT_EQ(database.FieldIndex("name"), 0);
    EXPECT_EQ(database.FieldIndex("Note"), 1);
    EXPECT_EQ(database.FieldIndex("SURNAME"), -1);

    EXPECT_FALSE(database.Eof());
    EXPECT_FALSE(database.IsDeleted());
    EXPECT_EQ(database.GetFieldString(0), "Ann");
    EXPECT_EQ(database.GetFieldMemo(1), "A\rB");  // 141 a carriage return, the two marks gone
    EXPECT_EQ(database.GetFieldString(5), "");
    database.Next();
    EXPECT_TRUE(database.IsDeleted());
    EXPECT_EQ(database.GetFieldString(0), "Bob");
    EXPECT_EQ(database.GetFieldMemo(1), "");  // blanks: no memo
    database.Next();
    EXPECT_TRUE(database.Eof());
    EXPECT_FALSE(database.IsDeleted());
    EXPECT_EQ(database.GetFieldString(0), "");
    database.Next();
    EXPECT_EQ(database.RecNo(), 2u);
}

TEST(FoxProDatabase, MemoBlocksThatTheFileDoesNotHoldAreEmpty)
{
    const Bytes table = HandTable().bytes();
    const Bytes memo = handMemo();
    const TFoxProDatabase database = TFoxProDatabase::FromBytes(table, memo);
    EXPECT_EQ(database.ReadMemo(9), "xyz");
    EXPECT_EQ(database.ReadMemo(0), "");
    EXPECT_EQ(database.ReadMemo(-3), "");
    EXPECT_EQ(database.ReadMemo(10), "");            // just past the end
    EXPECT_EQ(database.ReadMemo(1'000'000'000), "");  // far outside
    EXPECT_EQ(database.ReadMemo(INT64_MAX), "");

    const Bytes tooLong = handMemo(0xFFFFFFF0);
    EXPECT_EQ(TFoxProDatabase::FromBytes(table, tooLong).ReadMemo(9), "");
    const Bytes noBlockSize = handMemo(3, 0);
    EXPECT_EQ(TFoxProDatabase::FromBytes(table, noBlockSize).ReadMemo(8), "");
    const Bytes shortHeader(5);
    EXPECT_EQ(TFoxProDatabase::FromBytes(table, shortHeader).ReadMemo(8), "");
}

// dBASE pads its fields with blanks, marks each record with a blank or "*" and gives each memo a
// type and a length: records, fields and memos of nothing but zeros lay in a damaged region.
TEST(FoxProDatabase, TellsZerosFromValues)
{
    HandTable zeroed;
    zeroed.recordCount = 4;
    using namespace std::string_literals;
    zeroed.records = {" Ann           8", std::string(16, '\0'), " Bob\0"s + std::string(11, '\0'),
                      " \0\0\0\0\0         9"s};
    const Bytes table = zeroed.bytes();
    Bytes memo = handMemo();
    std::fill(memo.begin() + 512, memo.begin() + 512 + 8, std::byte{0});  // block 8's type and length
    TFoxProDatabase database = TFoxProDatabase::FromBytes(table, memo);
    const auto state = [&] {
        return std::to_string(database.IsZeroed()) + " " + std::to_string(database.IsZeroedField(0)) +
               std::to_string(database.IsZeroedField(1)) + " " + std::to_string(database.ZeroedFields());
    };
    // Whether the record is zeros; whether each field is; how many fields are.
    EXPECT_EQ(state(), "0 00 0");
    EXPECT_EQ(database.GetFieldMemo(1), "");  // its type and length zeros
    database.Next();
    EXPECT_EQ(state(), "1 11 2");
    EXPECT_FALSE(database.IsDeleted());
    database.Next();
    EXPECT_EQ(state(), "0 01 1");  // a zero byte ends the name; the memo field is all zeros
    EXPECT_EQ(database.GetFieldString(0), "Bob");
    database.Next();
    EXPECT_EQ(state(), "0 10 1");
    EXPECT_EQ(database.GetFieldMemo(1), "xyz");
    database.Next();
    EXPECT_EQ(state(), "0 00 0");  // past the end
    EXPECT_EQ(database.MemosAskedFor(), 2U);
    EXPECT_EQ(database.ZeroedMemos(), 1U);
    EXPECT_EQ(database.UnreadMemos(), 0U);

    // A memo whose text is zeros, and a memo file whose header is zeros (no block size).
    Bytes zeroText = handMemo();
    std::fill(zeroText.begin() + 576 + 8, zeroText.begin() + 576 + 11, std::byte{0});
    const TFoxProDatabase textLost = TFoxProDatabase::FromBytes(table, zeroText);
    EXPECT_EQ(textLost.ReadMemo(9), "");
    EXPECT_EQ(textLost.ReadMemo(8), "A\rB");
    EXPECT_EQ(textLost.ZeroedMemos(), 1U);
    Bytes headerLost = handMemo();
    std::fill(headerLost.begin(), headerLost.begin() + 512, std::byte{0});
    const TFoxProDatabase noHeader = TFoxProDatabase::FromBytes(table, headerLost);
    EXPECT_EQ(noHeader.ReadMemo(9), "");
    EXPECT_EQ(noHeader.ZeroedMemos(), 1U);
    EXPECT_EQ(noHeader.UnreadMemos(), 0U);
}

TEST(FoxProDatabase, DamagedHeadersStayInsideTheBytes)
{
    struct Case {
        const char* what;
        HandTable table;
        std::size_t cut;  // bytes to drop from the end
        std::size_t fields;
        std::uint32_t records;
    };
    HandTable visualFoxPro;
    visualFoxPro.backlink = 263;
    HandTable huge;
    huge.recordCount = 0xFFFFFFFF;
    HandTable noRecordSize;
    noRecordSize.recordSize = 0;
    HandTable outside;
    outside.fields = {{"NAME", 'C', 1, 5}, {"FAR", 'C', 200, 50}, {"EDGE", 'C', 12, 250}};
    HandTable empty;
    empty.recordCount = 0;
    const Case cases[] = {
        {"a Visual FoxPro backlink after the terminator", visualFoxPro, 0, 2, 2},
        {"a record count beyond the file", huge, 0, 2, 2},
        {"a record size of 0", noRecordSize, 0, 2, 0},
        {"a table cut inside its second record", HandTable(), 5, 2, 1},
        {"a table cut inside its descriptors", HandTable(), 40, 1, 0},
        {"fields beyond the record", outside, 0, 3, 2},
        // A count damaged to a smaller value: the records the bytes hold are read all the same.
        {"a record count of 0 before two records", empty, 0, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = c.table.bytes();
        bytes.resize(bytes.size() - c.cut);
        TFoxProDatabase database = TFoxProDatabase::FromBytes(bytes, {});
        EXPECT_EQ(database.Fields().size(), c.fields);
        EXPECT_EQ(database.RecordCount(), c.records);
        EXPECT_EQ(database.Eof(), c.records == 0);
        for (const TFoxProField& field : database.Fields())
            EXPECT_LE(field.Offset + field.Length, database.RecordSize());
        for (; !database.Eof(); database.Next())
            for (int i = -1; i <= static_cast<int>(database.Fields().size()); ++i)
                (void)database.GetFieldMemo(i);
    }
    EXPECT_EQ(TFoxProDatabase::FromBytes(outside.bytes(), {}).GetFieldString(2), "8");
}

TEST(FoxProDatabase, OpensFilesAndTheirMemoWhateverTheirCase)
{
    testing_support::ScratchFolder folder;
    fixtures::TDbfWriter writer;
    writer.AddField("ID", 'N', 4);
    writer.AddField("TEXT", 'M', 10);
    writer.AddRecord({"12", "Crème brûlée"});
    writer.Save(folder / "FAMILY_P.DBF");
    std::filesystem::rename(folder / "FAMILY_P.fpt", folder / "FAMILY_P.FPT");

    const auto found = FindFileIgnoringCase(folder.path(), "family_p.dbf");
    ASSERT_TRUE(found);
    TFoxProDatabase database(*found);
    ASSERT_TRUE(database.GetActive());
    EXPECT_EQ(database.GetFieldInteger(0), 12);
    EXPECT_EQ(database.GetFieldMemo(1), "Crème brûlée");

    EXPECT_FALSE(FindFileIgnoringCase(folder.path(), "family_x.dbf"));
    const TFoxProDatabase missing(folder / "missing.dbf");
    EXPECT_FALSE(missing.GetActive());
    EXPECT_TRUE(missing.Eof());
    EXPECT_EQ(missing.GetFieldString(0), "");
}

}  // namespace
}  // namespace orvane::genealogy
