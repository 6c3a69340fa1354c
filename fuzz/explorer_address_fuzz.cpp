// Addresses reach the Family Explorer from the pages' own links and from the program: any bytes
// must parse, and the page made for them must be complete, of bounded size, and carry no markup
// from the genealogy, whose names here are hostile.
#include "atlas/core/explorer/explorer_request.h"
#include "atlas/core/explorer/gen_html.h"
#include "genealogy/gedcom/gedcom_reader.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kFamily =
    "0 HEAD\n1 CHAR UTF-8\n"
    "0 @I1@ INDI\n1 NAME John Henry /Smith/\n1 SEX M\n1 BIRT\n2 DATE 1 JAN 1900\n2 PLAC London, England\n"
    "1 FAMS @F1@\n"
    "0 @I2@ INDI\n1 NAME <script>x<\\script> /<u>Jones<\\u>/\n1 SEX F\n1 BIRT\n2 PLAC <i>Leeds</i>, England\n"
    "1 FAMS @F1@\n"
    "0 @I3@ INDI\n1 NAME Anne /Smyth/\n1 FAMC @F1@\n"
    "0 @I4@ INDI\n1 NAME 50%+#1?&'\xC3\xA9 /T\xC3\xA9st & Co/\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 MARR\n2 DATE 1925\n2 PLAC York, England\n"
    "0 @F2@ FAM\n1 MARR\n2 DATE ABT 1930\n"
    "0 TRLR\n";

orvane::genealogy::TGenDatabase& Family()
{
    static const std::unique_ptr<orvane::genealogy::TGenDatabase> database = [] {
        auto family = std::make_unique<orvane::genealogy::TGenDatabase>();
        std::istringstream input{std::string(kFamily)};
        orvane::genealogy::TGedcomReader(*family).ReadStream(input);
        family->CleanUp();
        return family;
    }();
    return *database;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view address(reinterpret_cast<const char*>(data), size);
    const orvane::atlas::TExplorerRequest request = orvane::atlas::ParseRequest(address);
    const std::string page = orvane::atlas::GenerateExplorerPage(Family(), request.PageName, request.Param);
    if (!page.starts_with(orvane::atlas::kExplorerPageHeader) || !page.ends_with(orvane::atlas::kExplorerPageFooter))
        __builtin_trap();
    // The largest page of this family is a few kilobytes; the echoed parameter is at most 255
    // characters, each written in at most 8 bytes, three times.
    if (page.size() > 64 * 1024)
        __builtin_trap();
    // No page of the program's own has these tags; the names and places of the family do.
    if (page.find("<script") != std::string::npos || page.find("<u>") != std::string::npos ||
        page.find("<i>") != std::string::npos)
        __builtin_trap();
    return 0;
}
