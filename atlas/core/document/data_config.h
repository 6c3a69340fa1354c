#pragma once

// TDataConfig: the atlas member Config.xml, which says which version of the file format wrote
// the atlas, the lowest version that may read it, and which genealogy file was imported into it.
//
//   <root>
//     <config> fileversion (1), minversioncanread (1) </config>
//     <imports><file> filename, type ("None"), year, month, day, hour, minute, second,
//                     millisecond (0 each) </file></imports>
//   </root>
//
// in the application's XML form (app_xml.h), values equal to their defaults left out: a file of
// this version has an empty "config". The import date 0 is written as its calendar date,
// 30 December 1899, without time parts.
//
// Reading is lenient: versions that are missing or not numbers read as 1, date parts as 0;
// parts that do not form a valid date and time give the date 0; a type other than the three
// words (exactly) is None. "config", "imports" and "file" are found as the first element of their
// name below the root (below "imports" for "file"), depth first; without one the values it would
// give stay as they are.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "atlas/core/util/file_result.h"

namespace orvane::atlas {

class TAppXMLDocument;

enum class TImportType : std::uint8_t { None = 0, Genealogy = 1, PersonalHistory = 2 };

// "None", "Genealogy", "Personal History".
std::string_view ImportTypeName(TImportType type);

class TDataConfig {
public:
    // The version of the atlas file this program writes, and the versions it reads: files whose
    // MinVersionCanRead is below kUnreadableVersion.
    static constexpr std::int32_t kFileVersion = 1;
    static constexpr std::int32_t kUnreadableVersion = 2;

    TDataConfig() { Clear(); }

    std::int32_t FileVersion = kFileVersion;
    std::int32_t MinVersionCanRead = kFileVersion;
    std::string ImportFileName;
    // A date-time value (date_time.h); 0 for none.
    double ImportFileDate = 0;
    TImportType ImportType = TImportType::None;

    void Clear();
    // Whether this program may read the rest of an atlas with this configuration.
    bool CanRead() const { return MinVersionCanRead < kUnreadableVersion; }

    // The member's bytes, and reading them (throws EAppXMLError with a text for the user when
    // the bytes are no XML document).
    std::string SaveToBytes() const;
    void LoadFromBytes(std::string_view bytes);

    // The same as files. A failure gives the error's text for an error box.
    TFileResult SaveToFile(const std::filesystem::path& fileName) const;
    TFileResult LoadFromFile(const std::filesystem::path& fileName);

private:
    void LoadFromDocument(const TAppXMLDocument& document);
};

}  // namespace orvane::atlas
