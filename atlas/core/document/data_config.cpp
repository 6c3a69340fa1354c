/*
 * Reads and writes Config.xml through the application's XML layer. Saving passes each value with
 * its default, so values equal to their defaults are left out. Loading reads the values back
 * leniently and keeps the previous ones where an element is missing. The file forms turn any
 * std::exception into a failed TFileResult carrying its text. Import types map to and from names
 * by their position in one table.
 */
#include "atlas/core/document/data_config.h"

#include <array>
#include <exception>
#include <ostream>

#include "atlas/core/util/app_xml.h"
#include "atlas/core/util/date_time.h"
#include "engine/core/base/file_replacement.h"

namespace orvane::atlas {
namespace {

// Table order must match TImportType: None 0, Genealogy 1, Personal History 2; both lookups below
// index by that value.
constexpr std::array<std::string_view, 3> kImportTypeNames{"None", "Genealogy", "Personal History"};

// A whole number, or the default when the element is missing or holds no number: the file's
// numbers are never a reason to refuse it.
std::int32_t LenientInteger(const TAppXMLElement& element, std::string_view name, std::int32_t defaultValue)
{
    // All leniency rests on ReadInteger's default.
    return element.ReadInteger(name, defaultValue);
}

TImportType ImportTypeFromName(std::string_view name)
{
    // Exact, case-sensitive comparison: "genealogy" or "Personal history" fall through to None.
    for (std::size_t index = 0; index < kImportTypeNames.size(); ++index)
        if (name == kImportTypeNames[index])
            return static_cast<TImportType>(index);
    return TImportType::None;
}

double ReadImportDate(const TAppXMLElement& file)
{
    const int year = LenientInteger(file, "year", 0);
    const int month = LenientInteger(file, "month", 0);
    const int day = LenientInteger(file, "day", 0);
    const int hour = LenientInteger(file, "hour", 0);
    const int minute = LenientInteger(file, "minute", 0);
    const int second = LenientInteger(file, "second", 0);
    const int millisecond = LenientInteger(file, "millisecond", 0);
    // One part that does not fit gives 0 for the whole date, not a partly kept one.
    if (!IsValidDateTime(year, month, day, hour, minute, second, millisecond))
        return 0;
    return EncodeDateTime(year, month, day, hour, minute, second, millisecond);
}

}  // namespace

std::string_view ImportTypeName(TImportType type)
{
    const auto index = static_cast<std::size_t>(type);
    // A value past the table, such as 3 cast into TImportType, reads as "None" instead of indexing
    // out of range.
    return index < kImportTypeNames.size() ? kImportTypeNames[index] : kImportTypeNames[0];
}

void TDataConfig::Clear()
{
    // Both versions reset to kFileVersion, so CanRead is true for a fresh configuration.
    FileVersion = kFileVersion;
    MinVersionCanRead = kFileVersion;
    ImportFileName.clear();
    ImportFileDate = 0;
    ImportType = TImportType::None;
}

std::string TDataConfig::SaveToBytes() const
{
    TAppXMLDocument document("root");
    TAppXMLElement config = document.Root().AddElement("config");
    // kFileVersion is the default, so a file of this version writes neither number and "config"
    // stays empty.
    config.WriteInteger("fileversion", FileVersion, kFileVersion);
    config.WriteInteger("minversioncanread", MinVersionCanRead, kFileVersion);
    TAppXMLElement file = document.Root().AddElement("imports").AddElement("file");
    file.WriteText("filename", ImportFileName, "");
    file.WriteText("type", ImportTypeName(ImportType), ImportTypeName(TImportType::None));
    // ImportFileDate 0 decodes to 30 December 1899, so year, month and day are written while the
    // time parts, all 0, are left out.
    const CivilDate date = DecodeDate(ImportFileDate);
    const CivilTime time = DecodeTime(ImportFileDate);
    file.WriteInteger("year", date.Year, 0);
    file.WriteInteger("month", date.Month, 0);
    file.WriteInteger("day", date.Day, 0);
    file.WriteInteger("hour", time.Hour, 0);
    file.WriteInteger("minute", time.Minute, 0);
    file.WriteInteger("second", time.Second, 0);
    file.WriteInteger("millisecond", time.Millisecond, 0);
    return document.ToBytes();
}

void TDataConfig::LoadFromBytes(std::string_view bytes) { LoadFromDocument(TAppXMLDocument::FromBytes(bytes)); }

void TDataConfig::LoadFromDocument(const TAppXMLDocument& document)
{
    const TAppXMLElement root = document.Root();
    // LoadFromDocument never calls Clear: a missing "config", "imports" or "file" leaves the
    // earlier values in place.
    if (const TAppXMLElement config = root.FindFirst("config")) {
        FileVersion = LenientInteger(config, "fileversion", kFileVersion);
        MinVersionCanRead = LenientInteger(config, "minversioncanread", kFileVersion);
    }
    const TAppXMLElement imports = root.FindFirst("imports");
    if (!imports)
        return;
    const TAppXMLElement file = imports.FindFirst("file");
    if (!file)
        return;
    ImportFileName = file.ReadText("filename");
    ImportType = ImportTypeFromName(file.ReadText("type", ImportTypeName(TImportType::None)));
    // Once "file" is found, the date is always replaced, becoming 0 when its parts are missing or
    // invalid.
    ImportFileDate = ReadImportDate(file);
}

TFileResult TDataConfig::SaveToFile(const std::filesystem::path& fileName) const
{
    try {
        // The bytes are built before the file is touched, so a failure here never reaches the
        // file.
        const std::string bytes = SaveToBytes();
        engine::ReplaceFileWithBytes(fileName, bytes);
        return {};
    } catch (const std::exception& error) {
        return TFileResult::Failed(error.what());
    }
}

TFileResult TDataConfig::LoadFromFile(const std::filesystem::path& fileName)
{
    try {
        LoadFromDocument(TAppXMLDocument::FromFile(fileName));
        return {};
    } catch (const std::exception& error) {
        return TFileResult::Failed(error.what());
    }
}

}  // namespace orvane::atlas
