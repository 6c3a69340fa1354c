/*
 * Exercises TGLYRFileReader on layer files built by the LyrWriter fixture, by GenerateLyrFile or
 * byte by byte. Each test writes the bytes into a per-test folder, points a reader at the file
 * with SetFileName and walks it with First and Next until a null reference; version, presenters
 * and metadata are checked on the reader after that walk. The tests cover which presenter fields
 * each version keeps, the messages for a version or class that cannot be read, quiet ends for
 * unknown or cut-short data, counts larger than the file, progress reports, and a memory source
 * saving and reloading its reader.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/base/exception.h"
#include "engine/core/geometry/chain_store.h"
#include "engine/core/objects/map_poly.h"
#include "engine/core/objects/memory_object_source.h"
#include "engine/core/presenters/point_presenter.h"
#include "engine/core/presenters/poly_presenter.h"
#include "engine/core/presenters/presenter_store.h"
#include "engine/core/globe/globe_classes.h"
#include "engine/core/sources/lyr_file_reader.h"
#include "engine/core/xml/xml_document.h"
#include "fixtures/engine/lyr_writer.h"

namespace orvane::engine {
namespace {

class LyrFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterGlobeClasses();  // presenters are cloned by class name
        // The process id and the test name make the folder unique to this run and test, so files
        // never leak between tests; TearDown removes it whole.
        folder_ = std::filesystem::temp_directory_path()
            / ("orvane_lyr_" + std::to_string(::getpid()) + "_"
               + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Replaces any file of that name and returns its path; the stream is closed when write
    // returns, so the reader sees every byte.
    std::string write(const std::vector<std::byte>& bytes, const std::string& name = "layer.lyr")
    {
        const std::string path = (folder_ / name).string();
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // Every object of a walk over the file.
    static std::vector<TGMapObjectRef> readAll(TGLYRFileReader& reader)
    {
        std::vector<TGMapObjectRef> objects;
        // First and Next return a null reference once the data ends, which ends the loop.
        for (TGMapObjectRef object = reader.First(); object; object = reader.Next())
            objects.push_back(object);
        return objects;
    }

    // Writes the bytes as layer.lyr, replacing the previous one, and walks a new reader over it.
    std::vector<TGMapObjectRef> readAll(const std::vector<std::byte>& bytes)
    {
        TGLYRFileReader reader(nullptr);
        reader.SetFileName(write(bytes));
        return readAll(reader);
    }

    std::filesystem::path folder_;
};

// Each int is narrowed to std::byte, keeping its low eight bits, so 0xFE stays 0xFE and -1 would
// become 0xFF.
std::vector<std::byte> bytesOf(std::initializer_list<int> values)
{
    std::vector<std::byte> bytes;
    for (const int value : values)
        bytes.push_back(static_cast<std::byte>(value));
    return bytes;
}

TEST_F(LyrFileTest, ReadsMetadataPresentersAndABlockOfPoints)
{
    // The header carries version 0x500, which Version() must report back; 0x501 is refused in a
    // later test.
    LyrWriter writer(0x500);
    writer.MetaData("Owner=Atlas,Scale=50000");
    writer.PresenterXML(R"(<Presenter Class="TGPointPresenter" PresenterID="7" Name="Wells"/>)");
    std::vector<LyrObject> points(3);
    for (int i = 0; i < 3; ++i) {
        points[i].text = "Well " + std::to_string(i);
        points[i].presenterID = 7;
        // Each point gets its own centroid, so order and values can be matched after the walk.
        points[i].centroid = MakePointLL(i * 1000, -i * 2000);
    }
    writer.Block("TGMapPoint", points);
    writer.End();

    TGLYRFileReader reader(nullptr);
    reader.SetFileName(write(writer.Bytes()));
    std::vector<std::string> sourceNameWhenRead;
    // Records the SourceName entry as seen from inside each object callback, to compare with its
    // value after the walk.
    reader.OnReadObject = [&](TGDataReader& sender, IGMapPoint&) {
        sourceNameWhenRead.push_back(sender.MetaData().Value("SourceName"));
    };
    const std::vector<TGMapObjectRef> objects = readAll(reader);
    ASSERT_EQ(objects.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(objects[i]->GetClassName(), "TGMapPoint");
        EXPECT_EQ(objects[i]->GetCentroid(), MakePointLL(i * 1000, -i * 2000));
        EXPECT_EQ(objects[i]->GetColumnText(0), "Well " + std::to_string(i));
        EXPECT_EQ(objects[i]->GetPresenterID(), 7);
    }
    EXPECT_EQ(reader.Version(), 0x500);
    ASSERT_EQ(reader.Presenters().GetCount(), 1);
    EXPECT_EQ(reader.Presenters().GetPresenter(0).Name(), "Wells");
    EXPECT_EQ(reader.MetaData().Value("Owner"), "Atlas");
    EXPECT_EQ(reader.MetaData().Value("Scale"), "50000");
    // The source is noted once the last object was read, not before.
    EXPECT_EQ(sourceNameWhenRead, std::vector<std::string>(3, ""));
    EXPECT_EQ(reader.MetaData().Value("SourceName"), reader.FileName());
    // Once the walk has reached the end, the reader is no longer active.
    EXPECT_FALSE(reader.Active());
}

TEST_F(LyrFileTest, MetadataEntriesAreCommaListItems)
{
    struct Case {
        const char* list;
        const char* columnNames;
        const char* pop;
    };
    // The quoted entry keeps its comma inside one value; the unquoted one splits at the comma, so
    // ColumnNames gets only Name and Pop becomes a separate line.
    for (const Case& c : {Case{R"("ColumnNames=Name,Pop")", "Name,Pop", ""}, Case{"ColumnNames=Name,Pop", "Name", "Pop"}}) {
        LyrWriter writer(0x500);
        writer.MetaData(c.list);
        writer.End();
        TGLYRFileReader reader(nullptr);
        reader.SetFileName(write(writer.Bytes()));
        readAll(reader);
        EXPECT_EQ(reader.MetaData().Value("ColumnNames"), c.columnNames) << c.list;
        const auto& lines = reader.MetaData().Lines();
        // c.pop is empty in the quoted case, so a bare Pop line is expected only when the entry
        // was split.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("Pop")), *c.pop ? 1 : 0) << c.list;
    }
}

// The fields each version carries, written from one set of presenters and read back.
TEST_F(LyrFileTest, FieldsAcrossTheVersionBoundaries)
{
    // Every field is set away from its default, so a field a version leaves out reads back as a
    // different value.
    TGPointPresenter point(nullptr);
    point.SetPresenterID(4);
    point.SetName("Points");
    point.SetAlphaBlend(99);
    point.SetTitleColumn(3);
    point.SetTitleZoomMax(700);
    point.SetTitleOffset(300);  // more than an int8 holds
    point.SetTitleAlignment(taTopRight);
    point.TitleFont().SetBkColor(0x123456);
    point.TitleFont().SetName("Serif");
    point.SetPointType(ppDiamond);
    point.SetPointSize(12);
    point.SetMaxPointSize(40);
    point.PointPen().SetWidth(300);  // more than a byte holds
    point.PointPen().SetWidthUnit(guKilometer);
    point.PointBrush().SetColor(0x00FF00);
    point.PointBrush().SetBkColor(0x0000FF);
    TGPolylinePresenter line(nullptr);
    line.SetPresenterID(5);
    line.PolyPen().SetWidth(3);

    struct Case {
        std::uint16_t version;
        std::int32_t titleOffset;
        std::int32_t penWidth;
        TGUnitTypes penUnit;
        TColor brushBk;
        TColor fontBk;
        std::uint8_t alpha;
    };
    const TColor white = 0xFFFFFF;
    // Reading across the table: 44 is 300 kept in one byte (300 - 256); the title offset is 0
    // before 0x301 and 44 up to 0x3FF; the pen width is 44 in pixels up to 0x3FF and 300 in
    // kilometres from 0x400; the brush background holds from 0x405; the font background and alpha
    // hold only from 0x500, with white and 255 before.
    const Case cases[] = {
        {0x300, 0, 44, guPixel, 0x00FF00, white, 255},   {0x301, 44, 44, guPixel, 0x00FF00, white, 255},
        {0x3FF, 44, 44, guPixel, 0x00FF00, white, 255},  {0x400, 300, 300, guKilometer, 0x00FF00, white, 255},
        {0x404, 300, 300, guKilometer, 0x00FF00, white, 255}, {0x405, 300, 300, guKilometer, 0x0000FF, white, 255},
        {0x4FF, 300, 300, guKilometer, 0x0000FF, white, 255}, {0x500, 300, 300, guKilometer, 0x0000FF, 0x123456, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.version);
        LyrWriter writer(c.version);
        writer.PointPresenters("TPointPresenter", {&point});
        writer.PolyPresenters("TGPolylinePresenter", {&line});
        LyrObject poly;
        // The far last point of the first chain gives a large step between neighbours, and with
        // the Delta flag set both chains must still read back exactly.
        poly.flags = LyrObjectFlags::Closed | LyrObjectFlags::Delta;
        poly.text = "London";
        poly.userID = "uk-1";
        // A negative presenter id must survive the round trip.
        poly.presenterID = -2;
        poly.chains = {{MakePointLL(0, 0), MakePointLL(100, 0), MakePointLL(100, 40'000), MakePointLL(-90'000'000, 7)},
                       {MakePointLL(5, 5), MakePointLL(6, 6)}};
        writer.Block("TGeoDataObject", {poly});
        writer.End();

        TGLYRFileReader reader(nullptr);
        reader.SetFileName(write(writer.Bytes()));
        const std::vector<TGMapObjectRef> objects = readAll(reader);
        ASSERT_EQ(reader.Presenters().GetCount(), 2);
        const auto* readPoint = dynamic_cast<const TGPointPresenter*>(reader.Presenters().PresenterByID(4));
        const auto* readLine = dynamic_cast<const TGPolylinePresenter*>(reader.Presenters().PresenterByID(5));
        ASSERT_TRUE(readPoint && readLine);
        EXPECT_EQ(readPoint->Name(), "Points");
        EXPECT_EQ(readPoint->TitleOffset(), c.titleOffset);
        EXPECT_EQ(readPoint->TitleAlignment(), taTopRight);
        EXPECT_EQ(readPoint->TitleFont().Name(), "Serif");
        EXPECT_EQ(readPoint->TitleFont().BkColor(), c.fontBk);
        EXPECT_EQ(readPoint->AlphaBlend(), c.alpha);
        // Title column and zoom maximum are only carried from 0x500 and read as 0 before.
        EXPECT_EQ(readPoint->TitleColumn(), c.version >= 0x500 ? 3 : 0);
        EXPECT_EQ(readPoint->TitleZoomMax(), c.version >= 0x500 ? 700 : 0);
        EXPECT_EQ(readPoint->PointType(), ppDiamond);
        EXPECT_EQ(readPoint->PointSize(), 12);
        EXPECT_EQ(readPoint->MaxPointSize(), 40);
        EXPECT_EQ(readPoint->PointPen().Width(), c.penWidth);
        EXPECT_EQ(readPoint->PointPen().WidthUnit(), c.penUnit);
        EXPECT_EQ(readPoint->PointBrush().Color(), 0x00FF00u);
        EXPECT_EQ(readPoint->PointBrush().BkColor(), c.brushBk);
        EXPECT_EQ(readLine->PolyPen().Width(), 3);

        ASSERT_EQ(objects.size(), 1u);
        auto* read = objects[0]->AsMapPoly();
        ASSERT_TRUE(read);
        EXPECT_TRUE(read->GetClosed());
        // The CSL form quotes the single text column while GetColumnText returns it bare.
        EXPECT_EQ(read->GetObjectDataCSL(), "\"London\"");
        EXPECT_EQ(read->GetColumnText(0), "London");
        EXPECT_EQ(read->GetUserID(), "uk-1");
        EXPECT_EQ(read->GetPresenterID(), -2);
        ASSERT_EQ(read->GetChains().Count(), 2);
        std::vector<TGPointLL> first;
        read->GetChains().Chain(0).CopyPoints(first);
        EXPECT_EQ(first, poly.chains[0]);
        std::vector<TGPointLL> second;
        read->GetChains().Chain(1).CopyPoints(second);
        EXPECT_EQ(second, poly.chains[1]);
    }
}

// Bytes written by hand from the format, so that a misreading shared by writer and reader shows.
TEST_F(LyrFileTest, HandWrittenPointOfVersion300AndPolyOfVersion500)
{
    const std::vector<std::byte> point = bytesOf({
        0x00, 0x03,                                                  // version 0x300
        1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0,              // skipped rectangle
        1, 0, 0, 0, 10, 'T', 'G', 'M', 'a', 'p', 'P', 'o', 'i', 'n', 't',  // one TGMapPoint
        0x0F, 0x08,                                                  // flags: text, skipped, heights, coarse, user id
        3, 'R', 'y', 'e',                                            // ShortString text
        0xAA, 0xBB, 0xCC, 0xDD,                                      // skipped int32
        2, 'i', 'd',                                                 // user id
        0xFE, 0xFF,                                                  // presenter id -2
        60, 0, 30, 0, 2, 0,                                          // coarse: 60', 30', height 2'
        0, 0, 0, 0,                                                  // no more objects
    });
    const std::vector<TGMapObjectRef> points = readAll(point);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0]->GetObjectDataCSL(), "\"Rye\"");
    EXPECT_EQ(points[0]->GetUserID(), "id");
    EXPECT_EQ(points[0]->GetPresenterID(), -2);
    // Each coarse unit is 90'000 in the expected coordinates, so 60, 30 and 2 become 5'400'000,
    // 2'700'000 and 180'000.
    EXPECT_EQ(points[0]->GetCentroid(), MakePointLLH(60 * 90'000, 30 * 90'000, 2 * 90'000));

    const std::vector<std::byte> poly = bytesOf({
        0x00, 0x05,                                               // version 0x500, no rectangle
        1, 0, 0, 0, 9, 'T', 'G', 'M', 'a', 'p', 'P', 'o', 'l', 'y',  // one TGMapPoly
        0x01, 0x05,                                               // flags: text, closed, two chains
        2, 0, 0, 0, 'a', 'b',                                     // LongString text
        7, 0,                                                     // presenter id
        2, 0,                                                     // two chains
        0x00, 2, 0, 10, 0, 0, 0, 20, 0, 0, 0, 1, 0, 2, 0,         // chain 1: two points, one delta
        0x00, 1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 5, 0, 0, 0,           // chain 2: one point (-1, 5)
        0, 0, 0, 0,
    });
    const std::vector<TGMapObjectRef> polys = readAll(poly);
    ASSERT_EQ(polys.size(), 1u);
    IGMapPoly* read = polys[0]->AsMapPoly();
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->GetClosed());
    EXPECT_EQ(read->GetObjectDataCSL(), "\"ab\"");
    EXPECT_EQ(read->GetPresenterID(), 7);
    ASSERT_EQ(read->GetChains().Count(), 2);
    // The second point is expected at (11, 22), the first point plus the chain's one delta.
    EXPECT_EQ(read->GetChains().Chain(0).GetPoint(1), MakePointLL(11, 22));
    EXPECT_EQ(read->GetChains().Chain(1).GetPoint(0), MakePointLL(-1, 5));
}

TEST_F(LyrFileTest, ErrorsForAVersionOrAnObjectClassItCannotRead)
{
    // Version 0x501 is newer than the reader accepts, so First throws before any object; the
    // message shows the version as hex digits, 501.
    LyrWriter newer(0x501);
    newer.End();
    TGLYRFileReader reader(nullptr);
    reader.SetFileName(write(newer.Bytes()));
    try {
        reader.First();
        FAIL() << "no exception";
    } catch (const EGException& error) {
        EXPECT_EQ(std::string(error.what()), "Invalid File Version 501 in " + reader.FileName());
    }

    LyrWriter unknown(0x500);
    // One valid object block is followed by a count of 2 and the name TGShape, so the first object
    // still reads and Next throws for the unknown class.
    unknown.Block("TGMapPoint", {LyrObject{}});
    unknown.Writer().WriteInteger(2);
    unknown.Writer().WriteByte(7);
    // The span length of 7 leaves out the literal's closing null, matching the length byte written
    // before it.
    unknown.Writer().WriteBuffer(std::as_bytes(std::span("TGShape", 7)));
    TGLYRFileReader second(nullptr);
    second.SetFileName(write(unknown.Bytes(), "unknown.lyr"));
    ASSERT_TRUE(second.First());
    try {
        second.Next();
        FAIL() << "no exception";
    } catch (const EGException& error) {
        EXPECT_EQ(std::string(error.what()), "No Read method for class: TGShape");
    }
}

TEST_F(LyrFileTest, EndsQuietlyForAnUnknownSectionAMissingFileAndAPolyWithOnlyACentroid)
{
    // A section named Other before the block ends the walk quietly: no objects and no exception,
    // even though a valid block follows.
    LyrWriter unknownSection(0x400);
    unknownSection.Writer().WriteInteger(1);
    unknownSection.Writer().WriteByte(5);
    unknownSection.Writer().WriteBuffer(std::as_bytes(std::span("Other", 5)));
    unknownSection.Block("TGMapPoint", {LyrObject{}});
    unknownSection.End();
    EXPECT_TRUE(readAll(unknownSection.Bytes()).empty());

    // A file that does not exist reads as empty instead of throwing, leaving the reader inactive
    // at position 0.
    TGLYRFileReader missing(nullptr);
    missing.SetFileName((folder_ / "absent.lyr").string());
    EXPECT_FALSE(missing.First());
    EXPECT_FALSE(missing.Active());
    EXPECT_EQ(missing.Position(), 0);

    LyrWriter centroid(0x4FF);
    LyrObject object;
    // Per the expectations below, this flag value at version 0x4FF yields a closed poly holding
    // only the centroid and no chains.
    object.flags = 0x120;
    object.centroid = MakePointLL(5'400'000, 2'700'000);
    centroid.Block("TGPolyObject", {object});
    centroid.End();
    const std::vector<TGMapObjectRef> objects = readAll(centroid.Bytes());
    ASSERT_EQ(objects.size(), 1u);
    IGMapPoly* poly = objects[0]->AsMapPoly();
    ASSERT_TRUE(poly);
    EXPECT_TRUE(poly->GetClosed());
    EXPECT_EQ(poly->GetCentroid(), object.centroid);
    EXPECT_EQ(poly->GetChains().Count(), 0);
}

TEST_F(LyrFileTest, EnumerationBytesOutOfRangeReadAsTheirDefaults)
{
    TGPolygonPresenter polygon(nullptr);
    polygon.SetPresenterID(1);
    LyrWriter writer(0x500);
    writer.PolyPresenters("TGPolygonPresenter", {&polygon});
    std::vector<std::byte> bytes = writer.Bytes();
    // Header: alpha 1, column 2, next id 4, zoom 8, zoom units 1, id 4, offset 4, name 1+18,
    // alignment 1; font: bk 4, colour 4, unit 1, size 2, angle 2, style 1, name 1+5; pen.
    const std::size_t section = 2 + 4 + 1 + std::string("TGPolygonPresenter").size();
    // Worked offsets: section is 2 + 4 + 1 + 18 = 25, so the zoom-units byte sits at 25 + 15 = 40;
    // each later offset adds the sizes listed above up to the next enumeration byte.
    const std::size_t zoomUnits = section + 1 + 2 + 4 + 8;
    const std::size_t alignment = zoomUnits + 1 + 4 + 4 + 1 + polygon.Name().size();
    const std::size_t fontUnit = alignment + 1 + 8;
    const std::size_t fontStyle = fontUnit + 1 + 4;
    const std::size_t penStyle = fontStyle + 1 + 1 + polygon.TitleFont().Name().size() + 4;
    const std::size_t penUnit = penStyle + 1 + 4;
    // bytes.at throws if an offset runs past the written bytes, instead of writing out of range.
    for (const std::size_t at : {zoomUnits, alignment, fontUnit, fontStyle, penStyle, penUnit})
        bytes.at(at) = std::byte{0xEE};
    TGLYRFileReader reader(nullptr);
    reader.SetFileName(write(bytes));
    readAll(reader);
    const auto* read = dynamic_cast<const TGPolygonPresenter*>(reader.Presenters().PresenterByID(1));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->TitleZoomUnits(), guKilometer);
    EXPECT_EQ(read->TitleAlignment(), taNone);
    EXPECT_EQ(read->TitleFont().SizeUnit(), guPixel);
    EXPECT_EQ(read->TitleFont().Style(), 0);
    EXPECT_EQ(read->PolyPen().Style(), gpsSolid);
    EXPECT_EQ(read->PolyPen().WidthUnit(), guPixel);
}

// A header that claims more than the file holds ends with the data instead of looping.
TEST_F(LyrFileTest, CountsAreBoundedByTheBytesLeft)
{
    LyrWriter objects(0x500);
    // Only one object's bytes follow a count of 0x7FFFFFFF, ending with the centroid values 5 and
    // 6; the walk must stop at the end of data.
    objects.Writer().WriteInteger(0x7FFFFFFF);
    objects.Writer().WriteByte(10);
    objects.Writer().WriteBuffer(std::as_bytes(std::span("TGMapPoint", 10)));
    objects.Writer().WriteWord(0);
    objects.Writer().WriteSmallInt(1);
    objects.Writer().WriteInteger(5);
    objects.Writer().WriteInteger(6);
    const std::vector<TGMapObjectRef> read = readAll(objects.Bytes());
    ASSERT_FALSE(read.empty());
    // One or two objects are allowed, depending on where the reader notices that the data is gone.
    EXPECT_LE(read.size(), 2u);
    EXPECT_EQ(read[0]->GetCentroid(), MakePointLL(5, 6));

    LyrWriter presenters(0x500);
    // The presenter section likewise claims 0x7FFFFFFF entries with nothing after its name, and
    // the walk yields no objects.
    presenters.Writer().WriteInteger(0x7FFFFFFF);
    presenters.Writer().WriteByte(16);
    presenters.Writer().WriteBuffer(std::as_bytes(std::span("TGPointPresenter", 16)));
    EXPECT_TRUE(readAll(presenters.Bytes()).empty());

    // Below 0x500 the point count follows the chain count directly; from 0x500 a PointStoreFlags
    // byte comes first.
    for (const std::uint16_t version : {std::uint16_t{0x3FF}, std::uint16_t{0x500}}) {
        LyrWriter chains(version);
        chains.Writer().WriteInteger(1);
        chains.Writer().WriteByte(9);
        chains.Writer().WriteBuffer(std::as_bytes(std::span("TGMapPoly", 9)));
        chains.Writer().WriteWord(LyrObjectFlags::SeveralChains | LyrObjectFlags::LongCount);
        chains.Writer().WriteSmallInt(1);
        chains.Writer().WriteWord(0x7FFF);  // chains
        if (version >= 0x500)
            chains.Writer().WriteByte(PointStoreFlags::LongCount);
        chains.Writer().WriteInteger(-1);  // 4 billion points
        const std::vector<TGMapObjectRef> polys = readAll(chains.Bytes());
        ASSERT_EQ(polys.size(), 1u) << std::hex << version;
        // The bytes end inside the first chain's points, so at most that one chain survives.
        EXPECT_LE(polys[0]->AsMapPoly()->GetChains().Count(), 1);
    }
}

TEST_F(LyrFileTest, EveryPrefixOfAFileReadsWithoutACrash)
{
    for (const std::uint16_t version : {std::uint16_t{0x300}, std::uint16_t{0x404}, std::uint16_t{0x500}}) {
        // 12 is the object count, as the next assertion confirms.
        const std::vector<std::byte> whole = GenerateLyrFile(version, 12, 3);
        const std::size_t objects = readAll(whole).size();
        EXPECT_EQ(objects, 12u);
        // Every length from 0 up to one short of the whole file is tried, so each field is cut
        // somewhere.
        for (std::size_t length = 0; length < whole.size(); ++length) {
            const std::vector<std::byte> prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
            TGLYRFileReader reader(nullptr);
            reader.SetFileName(write(prefix));
            try {
                EXPECT_LE(readAll(reader).size(), objects) << length;
            } catch (const EGException&) {
                // Only a version cut short is refused.
                EXPECT_LT(length, 2u);
            }
        }
    }
}

TEST_F(LyrFileTest, ProgressStartsReportsAtMostOncePerSecondAndEnds)
{
    TGLYRFileReader reader(nullptr);
    // 450 objects allow at most four progress counts at multiples of 100 between the start and end
    // reports.
    reader.SetFileName(write(GenerateLyrFile(0x500, 450, 1)));
    std::vector<std::pair<TGProgressType, int>> reports;
    reader.OnProgress = [&reports](TGCustomDataReader&, TGProgressType kind, int count, double percentage) {
        reports.emplace_back(kind, count);
        EXPECT_GE(percentage, 0);
        EXPECT_LE(percentage, 100);
    };
    EXPECT_EQ(readAll(reader).size(), 450u);
    // Start and end plus at least one progress report, whose first count must be 100; later ones
    // stay on multiples of 100.
    ASSERT_GE(reports.size(), 3u);
    EXPECT_EQ(reports.front().first, pProgressStart);
    EXPECT_EQ(reports.back().first, pProgressEnd);
    EXPECT_EQ(reports[1], std::make_pair(pProgress, 100));
    for (std::size_t i = 1; i + 1 < reports.size(); ++i)
        EXPECT_EQ(reports[i].second % 100, 0);
}

TEST_F(LyrFileTest, AMemorySourceKeepsItsReaderInItsSettings)
{
    const std::string file = write(GenerateLyrFile(0x3FF, 40, 9));
    TGMemoryObjectSource source(nullptr);
    auto reader = std::make_unique<TGLYRFileReader>(nullptr);
    reader->SetFileName(file);
    // The source takes ownership of the reader; its count, presenters and name then come from the
    // file, the name being layer.lyr without its extension.
    source.SetDataReader(std::move(reader));
    ASSERT_EQ(source.GetObjectCount(), 40u);
    EXPECT_EQ(source.Presenters().GetCount(), 3);
    EXPECT_EQ(source.GetName(), "layer");

    TGXML_Document saved("Source");
    // Saving writes a DataReader element with the reader's class name, and loading from that
    // element alone must rebuild the same 40 objects.
    source.SaveEnvironment(saved.Root());
    ASSERT_TRUE(saved.Root().FindElement("DataReader"));
    EXPECT_EQ(saved.Root().FindElement("DataReader")->GetAttribute("Class"), "TGLYRFileReader");
    TGMemoryObjectSource loaded(nullptr);
    loaded.LoadEnvironment(&saved.Root());
    ASSERT_EQ(loaded.GetObjectCount(), 40u);
    // Ids run from 1 to 40 in both sources, so each object's XML is compared pairwise.
    for (TGObjectID id = 1; id <= 40; ++id) {
        const TGMapObjectRef before = source.ObjectByID(id);
        const TGMapObjectRef after = loaded.ObjectByID(id);
        EXPECT_EQ(after->GetXML(), before->GetXML()) << id;
    }
    // The class is also registered under its display name.
    EXPECT_EQ(FindEngineClass("TGLYRFileReader")->DisplayName(), "LYR File Reader");
}

}  // namespace
}  // namespace orvane::engine
