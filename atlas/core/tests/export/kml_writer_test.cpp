/*
 * Checks WriteKml over the fixture's marker list: the empty document, coordinates as
 * longitude,latitude,0 with a point in any locale, and genealogy places at 0,0 left out. It also
 * covers empty labels replaced by a fallback name, hidden sets skipped, and KmlText escaping. The
 * last test runs xmllint and each of GDAL's two KML drivers on a file of hostile names. The
 * KmlExport fixture adds marker sets to List(), writes them to a string, and counts placemarks;
 * its ScopedPreferences member is held for the whole of each test.
 */
#include "atlas/core/export/kml_writer.h"
#include "atlas/core/markers/genealogy_markers.h"
#include "atlas/core/markers/place_markers.h"
#include "atlas/core/util/locale_formats.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "atlas/core/tests/marker_fixture.h"
#include "atlas/core/tests/preferences_fixture.h"
#include "atlas/core/tests/scratch_folder.h"

namespace orvane::atlas {
namespace {

using testing_support::Year;

class KmlExport : public testing_support::MarkerFixture, public ::testing::Test {
protected:
    // Adds one place set to the list with a marker per label and position, and rebuilds it before
    // returning so the markers are ready to export. The set is returned so a test can change it
    // and rebuild again.
    TOVPlaceMarkers& PlaceSet(std::initializer_list<std::tuple<std::string, double, double>> markers)
    {
        auto& set = List().AddItem<TOVPlaceMarkers>();
        for (const auto& [label, latitude, longitude] : markers) {
            auto marker = std::make_unique<TPlaceMarker>();
            marker->Label = label;
            marker->SetLatitude(latitude);
            marker->SetLongitude(longitude);
            set.Add(std::move(marker));
        }
        set.Rebuild();
        return set;
    }

    // WriteKml's return value is the number of placemarks it wrote; it is stored only when the
    // caller passes somewhere to put it.
    std::string Kml(std::size_t* count = nullptr)
    {
        std::ostringstream out;
        const std::size_t written = WriteKml(List(), out);
        if (count != nullptr)
            *count = written;
        return out.str();
    }

    static std::size_t Placemarks(const std::string& kml)
    {
        std::size_t count = 0;
        // Each search resumes one character past the last hit, so every "<Placemark>" is counted
        // once.
        for (std::size_t at = kml.find("<Placemark>"); at != std::string::npos; at = kml.find("<Placemark>", at + 1))
            ++count;
        return count;
    }

    testing_support::ScopedPreferences preferences;
};

TEST_F(KmlExport, AnAtlasWithoutVisibleSetsGivesAnEmptyDocument)
{
    // Starting at 1 proves WriteKml reports zero rather than leaving the count untouched.
    std::size_t count = 1;
    EXPECT_EQ(Kml(&count), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://earth.google.com/kml/2.0\">\n"
                           "<Document>\n</Document>\n</kml>\n");
    EXPECT_EQ(count, 0u);
}

TEST_F(KmlExport, WritesLongitudeLatitudeWithAPointWhateverTheLocale)
{
    // With a comma as decimal separator, coordinates must still use a point; otherwise
    // "-0,12,51,5,0" would read as five numbers.
    const ScopedLocaleFormats comma(LocaleFormats{',', genealogy::DateOrder::DayMonth});
    PlaceSet({{"London", 51.5, -0.12}});
    EXPECT_NE(Kml().find("<Placemark><name>London</name><Point><coordinates>-0.12,51.5,0</coordinates></Point>"
                         "</Placemark>\n"),
              std::string::npos)
        << Kml();
}

// Latitude 0 alone still exports ("10,0,0" is longitude 10, latitude 0). Only the place at both 0
// and 0 is dropped, leaving one placemark.
TEST_F(KmlExport, GenealogyPlacesOffZeroZeroAreExported)
{
    genealogy::TGenIndiv* ann = Person("Ann", "Lee");
    Birth(ann, Year(1800), Place("Gulf of Guinea", 0, 10));
    Event(ann, "Residence", Year(1820), Place("Null Island", 0, 0));
    auto& set = List().AddItem<TOVGenealogyMarkers>();
    set.AllPeople = true;
    set.LabelSettings().Template = "[Event] [Year]";
    set.Rebuild();
    const std::string kml = Kml();
    EXPECT_EQ(Placemarks(kml), 1u) << kml;
    EXPECT_NE(kml.find("<coordinates>10,0,0</coordinates>"), std::string::npos) << kml;
}

TEST_F(KmlExport, APlacemarkWhoseLabelsAreEmptyIsNamedAsTheMapsHintNamesIt)
{
    // The short place of ", England" is its empty first part: the label lines say nothing.
    genealogy::TGenIndiv* ann = Person("Ann", "Lee");
    genealogy::TGenPlace* england = Place(", England", 52.5, -1.5);
    Birth(ann, Year(1800), england);
    auto& people = List().AddItem<TOVGenealogyMarkers>();
    people.AllPeople = true;
    people.LabelSettings().Template = "[Short Place]";
    people.Rebuild();
    // A place marker without a label, labelled by its label.
    auto& places = PlaceSet({{"", 51.5, -0.12}});
    places.Places(0).Name = "Bow Bells, London";
    places.LabelSettings().Template = "[Label]";
    places.Rebuild();

    const std::string kml = Kml();
    // No placemark may be written with an empty name.
    EXPECT_EQ(kml.find("<name></name>"), std::string::npos) << kml;
    // The genealogy placemark falls back to the place's full name, escaped by KmlText like any
    // other text.
    EXPECT_NE(kml.find("<name>" + KmlText(england->GetFullName()) + "</name><Point><coordinates>-1.5,52.5,0"),
              std::string::npos)
        << kml;
    EXPECT_NE(kml.find("<name>Bow Bells, London</name><Point><coordinates>-0.12,51.5,0"), std::string::npos) << kml;
}

TEST_F(KmlExport, HiddenSetsAddNothingAndEachVisibleSetAddsItsOwn)
{
    PlaceSet({{"Leeds", 53.8, -1.55}});
    PlaceSet({{"Leeds", 53.8, -1.55}, {"Nowhere", 0, 0}});
    auto& hidden = PlaceSet({{"York", 53.96, -1.08}});
    hidden.SetVisible(false);
    std::size_t count = 0;
    const std::string kml = Kml(&count);
    // The two visible sets give one placemark each: both Leeds entries are kept across sets, the
    // 0,0 marker is dropped, and hidden York adds nothing.
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(Placemarks(kml), 2u);
    EXPECT_EQ(kml.find("York"), std::string::npos);
}

TEST_F(KmlExport, HostileTextsAreEscapedAndStayValidUtf8)
{
    // All five XML special characters are escaped, which also breaks up "]]>".
    EXPECT_EQ(KmlText("A & <b> \"c\" 'd' ]]>"), "A &amp; &lt;b&gt; &quot;c&quot; &apos;d&apos; ]]&gt;");
    // BEL is removed while tab is kept.
    EXPECT_EQ(KmlText("tab\tbell\x07nul"), "tab\tbellnul");
    // A lone lead byte becomes the replacement sequence, and the final three-byte sequence is
    // removed entirely.
    EXPECT_EQ(KmlText(std::string("bad \xC3 byte \xEF\xBF\xBE")), "bad \xEF\xBF\xBD byte ");
    // Valid multi-byte text and newlines pass unchanged.
    EXPECT_EQ(KmlText("é 😀\nline"), "é 😀\nline");
}

// What a command prints, and its exit status.
std::pair<int, std::string> RunCommand(const std::string& command)
{
    std::string output;
    // Standard error is merged into the pipe so a failing tool's message appears in the assertion
    // output.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return {-1, {}};
    std::array<char, 4096> buffer;
    // Reads in 4096-byte chunks until fread returns 0.
    while (const std::size_t read = fread(buffer.data(), 1, buffer.size(), pipe))
        output.append(buffer.data(), read);
    // pclose gives the command's wait status, which is 0 only when it exited successfully.
    return {pclose(pipe), output};
}

TEST_F(KmlExport, HostileNamesReadBackInOtherKmlReaders)
{
    const std::string names[] = {"Smith & Sons", "<b>bold</b>", "end ]]> of data", "\"quoted\" 'single'",
                                 "control\x01here", "Zoë Öberg", "grin 😀", "two\nlines"};
    auto& set = List().AddItem<TOVPlaceMarkers>();
    // Each marker is placed at latitude 10, 11, … with longitude minus half of it, so the first
    // sits at (-5 10) and the eighth at (-8.5 17).
    double latitude = 10;
    for (const std::string& name : names) {
        auto marker = std::make_unique<TPlaceMarker>();
        marker->Label = name;
        marker->SetLatitude(latitude);
        marker->SetLongitude(-latitude / 2);
        set.Add(std::move(marker));
        latitude += 1;
    }
    set.Rebuild();
    testing_support::ScratchFolder folder;
    const std::string file = folder.file("hostile.kml");
    {
        std::ofstream out(file, std::ios::binary);
        // The stream is closed at the end of this block so the file is complete before the
        // external tools read it.
        EXPECT_EQ(WriteKml(List(), out), std::size(names));
    }

    // --noout makes xmllint only parse; exit status 0 means the file is well-formed.
    const auto [xmllint, xmllintOutput] = RunCommand("xmllint --noout '" + file + "'");
    EXPECT_EQ(xmllint, 0) << xmllintOutput;
    for (const auto& [driver, other] : {std::pair{"KML", "LIBKML"}, std::pair{"LIBKML", "KML"}}) {
        // Each reader alone: the other is skipped.
        const auto [status, output] = RunCommand(std::string("GDAL_SKIP=") + other + " ogrinfo -ro -al '" + file + "'");
        ASSERT_EQ(status, 0) << driver << " (is gdal-bin installed?): " << output;
        EXPECT_NE(output.find(std::string("using driver `") + driver + "'"), std::string::npos) << output;
        EXPECT_NE(output.find("Feature Count: " + std::to_string(std::size(names))), std::string::npos)
            << driver << output;
        // The control character is expected to have been removed, and only "two" is searched
        // because the name's newline may be printed differently.
        for (const std::string& name : {std::string("Smith & Sons"), std::string("<b>bold</b>"),
                                        std::string("end ]]> of data"), std::string("\"quoted\" 'single'"),
                                        std::string("controlhere"), std::string("Zoë Öberg"), std::string("grin 😀"),
                                        std::string("two")})
            EXPECT_NE(output.find(name), std::string::npos) << driver << ": " << name << "\n" << output;
        EXPECT_NE(output.find("(-5 10 0)"), std::string::npos) << driver << output;
        EXPECT_NE(output.find("(-8.5 17"), std::string::npos) << driver << output;
    }
}

}  // namespace
}  // namespace orvane::atlas
