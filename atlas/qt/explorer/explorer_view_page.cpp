#include "atlas/qt/explorer/explorer_view_page.h"

#include "atlas/core/explorer/gen_html.h"
#include "atlas/qt/util/qt_text.h"

#include <string>

namespace orvane::atlas {

namespace {

// The generator's header with the style sheet the browser lays out quickly. Rows are white and
// the table light blue, so the cell spacing shows as the grid; "A:Hover" has no effect in the
// browser and is left out.
constexpr std::string_view kViewHeader =
    "<html><head><style type=\"text/css\">BODY { margin-left: 5px; margin-top: 5px; font-family: Arial, helvetica, "
    "sans-serif; font-size: 10pt } H1 { font-size: 14pt; color: #003399 } .Desc, H1 A { color: #FF7F00 } A { color: "
    "#003399 } TH { background-color: #003399; color: #FFFFFF } TD { padding: 1px 3px 1px 3px } TR { "
    "background-color: #FFFFFF } TR.Alt { background-color: #CCEBFF } </style></head><body color=\"#FFFFFF\">";

constexpr std::string_view kViewTableOpen =
    "<table width=\"100%\" border=\"0\" cellpadding=\"0\" cellspacing=\"1\" bgcolor=\"#CCEBFF\" class=\"List\"><tr>";

}  // namespace

QString ExplorerViewHtml(std::string_view page)
{
    std::string view;
    view.reserve(page.size() + 64);
    if (page.starts_with(kExplorerPageHeader)) {
        view += kViewHeader;
        page.remove_prefix(kExplorerPageHeader.size());
    }
    // The generator writes every text of the database made safe for HTML, so a table's opening
    // can only be its own.
    for (std::size_t at = page.find(kExplorerTableOpen); at != std::string_view::npos;
         at = page.find(kExplorerTableOpen)) {
        view += page.substr(0, at);
        view += kViewTableOpen;
        page.remove_prefix(at + kExplorerTableOpen.size());
    }
    view += page;
    return ToQString(view);
}

}  // namespace orvane::atlas
