/*
 * Builds, rebuilds and stores a marker set drawn with symbols. The constructor adds the connector
 * layer and then the symbol layer under the item layer, and gives each layer a presenter. Rebuild
 * detaches the old map objects, clears both layers, drops the symbol store and makes the
 * presenters again, so a presenter or symbol pointer taken before a rebuild no longer holds. The
 * time filter reads the owning list's window and the user's choice about undated events.
 */
#include "atlas/core/markers/marker.h"

#include <algorithm>
#include <memory>
#include <string>

#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/markers/marker_object.h"
#include "atlas/core/markers/marker_preferences.h"
#include "atlas/core/markers/marker_presenters.h"
#include "atlas/core/markers/marker_symbol.h"
#include "atlas/core/markers/symbol_artist.h"
#include "atlas/core/util/app_xml.h"
#include "engine/core/layers/layer.h"
#include "engine/core/layers/layer_store.h"
#include "engine/core/objects/object_source.h"
#include "engine/core/presenters/presenter_store.h"

namespace orvane::atlas {
namespace {

using engine::FontStyleBit;
using engine::HasFontStyle;

// Makes a layer on the globe (null when the list has none) and hands ownership to the parent's
// layer store. The pointer it returns stays valid as long as the parent keeps the layer.
engine::TGLayer* AddChildLayer(engine::TGLayer& parent, engine::TGGlobe* globe)
{
    auto layer = std::make_unique<engine::TGLayer>(globe);
    engine::TGLayer* added = layer.get();
    parent.Layers().Add(std::move(layer));
    return added;
}

// The label style's bold, italic, underline and strike-out flags.
constexpr engine::TGFontStyles kLabelStyles = FontStyleBit(engine::gfsBold) | FontStyleBit(engine::gfsItalic) |
                                              FontStyleBit(engine::gfsUnderline) |
                                              FontStyleBit(engine::gfsStrikeOut);

// The template cut to its longest allowed length, at a character's start.
std::string WithinTemplateLength(std::string text)
{
    // The limit is in bytes, so a cut there could split a UTF-8 character; the end steps back over
    // continuation bytes (10xxxxxx) to a character's start. Say the limit were 4 and bytes 3 to 5
    // one three-byte character: text[4] is a continuation byte, so end goes back to 3 and three
    // bytes remain. text[end] is in range because the text is longer than the limit.
    if (text.size() <= kMaxLabelTemplateBytes)
        return text;
    std::size_t end = kMaxLabelTemplateBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text;
}

}  // namespace

const TOVMapItemClass& TOVMarker::Class()
{
    // Made once, on first use; its factory makes a new TOVMarker for the given list and returns it
    // to the caller to own.
    static const TOVMapItemClass itemClass{
        "marker", "TOVMarker", [](TOVMapItemList& owner) -> std::unique_ptr<TOVMapItem> {
            return std::make_unique<TOVMarker>(owner);
        }};
    return itemClass;
}

// The base item, and so its layer, is built before the member initialisers run. The connector
// layer is added under it first and the symbol layer second, and the presenters need both layers,
// so they come last.
TOVMarker::TOVMarker(TOVMapItemList& owner)
    : TOVMapItem(owner),
      connectorLayer_(AddChildLayer(Layer(), owner.Globe())),
      symbolLayer_(AddChildLayer(Layer(), owner.Globe()))
{
    RegisterMarkerPresenterClasses();
    CreatePresenters();
}

TOVMarker::~TOVMarker() { DetachObjects(); }

bool TOVMarker::YearsShown(std::int32_t first, std::int32_t last) const
{
    const TOVMapItemList& list = Owner();
    // An open end on either side turns the filter off, so every year and every undated event
    // shows.
    if (list.FilterMinYear == kOpenMinYear || list.FilterMaxYear == kOpenMaxYear)
        return true;
    return YearsPassWindow(first, last, list.FilterMinYear, list.FilterMaxYear, MarkerPreferences().TimeShowNoDates);
}

void TOVMarker::CreatePresenters()
{
    // The raw pointers are taken before the stores take ownership; they stay valid until the next
    // rebuild clears the layers.
    auto connector = std::make_unique<TOVConnectorPresenter>(Owner().Globe());
    connector->SetMarker(this);
    connectorPresenter_ = connector.get();
    connectorLayer_->Presenters().Add(std::move(connector));
    auto symbol = std::make_unique<TOVSymbolPresenter>(Owner().Globe());
    symbol->SetMarker(this);
    symbolPresenter_ = symbol.get();
    symbolLayer_->Presenters().Add(std::move(symbol));
}

TMarkerSymbolStore& TOVMarker::SymbolStore()
{
    // Made on first use and dropped by Rebuild, so each rebuild's symbols go into a fresh store.
    if (!symbolStore_)
        symbolStore_ = TMarkerSymbolStore::Create();
    return *symbolStore_;
}

void TOVMarker::DetachObjects()
{
    if (symbolStore_)
        symbolStore_->ForEach([](TMarkerSymbol& symbol) { symbol.Detach(); });
    // The symbols are all in the store; the lines are few enough to find in their layer.
    engine::TGObjectSource& source = connectorLayer_->GetObjectSource();
    // Walks every id of the connector layer's source until 0; objects that are not marker objects
    // are skipped.
    for (engine::TGObjectID id = source.FirstID(); id != 0; id = source.NextID(id))
        if (auto* object = dynamic_cast<TMarkerObject*>(source.ObjectByID(id).get()))
            object->Detach();
}

void TOVMarker::Rebuild()
{
    TOVMapItem::Rebuild();
    // Objects are detached before the layers are cleared, so any still held elsewhere stop
    // pointing at this set once their layer lets them go.
    DetachObjects();
    connectorLayer_->Clear();
    symbolLayer_->Clear();
    // The symbols go with the last reference to them.
    symbolStore_ = nullptr;
    // Fresh presenters start with their own title settings; the label style is copied to them only
    // while labels are visible.
    CreatePresenters();
    if (labelSettings_.Visible)
        ApplyLabelStyle();
}

void TOVMarker::ApplyLabelStyle()
{
    const engine::TGFont& labelFont = labelSettings_.Font;
    // Only the four label flags pass from the label font; the outline setting becomes the halo
    // bit, and the outline color becomes the title's background color.
    engine::TGFontStyles style = static_cast<engine::TGFontStyles>(labelFont.Style() & kLabelStyles);
    if (labelSettings_.Outline)
        style = static_cast<engine::TGFontStyles>(style | FontStyleBit(engine::gfsHalo));

    engine::TGFont& symbolFont = symbolPresenter_->TitleFont();
    symbolFont.SetName(labelFont.Name());
    symbolFont.SetSize(labelFont.Size());
    symbolFont.SetColor(labelFont.Color());
    symbolFont.SetBkColor(labelSettings_.OutlineColor);
    symbolFont.SetStyle(style);
    symbolPresenter_->SetTitleColumn(0);
    symbolPresenter_->SetTitleAlignment(engine::taLeft);
    symbolPresenter_->SetTitleOffset(10);

    // The connector title copies the finished symbol font, so both presenters draw labels alike:
    // column 0, left-aligned, offset 10.
    connectorPresenter_->TitleFont().Assign(symbolFont);
    connectorPresenter_->SetTitleColumn(0);
    connectorPresenter_->SetTitleAlignment(engine::taLeft);
    connectorPresenter_->SetTitleOffset(10);
}

void TOVMarker::Assign(const TOVMapItem& source)
{
    TOVMapItem::Assign(source);
    const auto* marker = dynamic_cast<const TOVMarker*>(&source);
    if (!marker)
        return;
    symbolArtist_.Assign(marker->symbolArtist_);
    labelSettings_.Assign(marker->labelSettings_);
    ShowInLegend = marker->ShowInLegend;
}

// --- MapItems.xml ------------------------------------------------------------------------------

void TOVMarker::SaveToXML(TAppXMLWriter& out) const
{
    TOVMapItem::SaveToXML(out);
    // The default given here is the value LoadFromXML reads for a missing value; the same holds
    // for the sizes, colors and label values below, but not the style flags.
    out.WriteBool("showinlegend", ShowInLegend, true);

    out.Open("symbol");
    TAppXMLWriter& symbol = out;
    // The shape goes by name; on loading, a name SymbolShapeOf does not know leaves the current
    // shape.
    symbol.WriteText("shape", SymbolShapeName(symbolArtist_.Shape));
    symbol.WriteInteger("size", symbolArtist_.Size, 0);
    symbol.WriteColor("fill-color", symbolArtist_.FillColor, 0);
    symbol.WriteColor("border-color", symbolArtist_.BorderColor, 0);
    symbol.WriteInteger("border-size", symbolArtist_.BorderSize, 0);
    symbol.WriteColor("connector-color", symbolArtist_.ConnectorColor, 0);
    symbol.WriteInteger("connector-size", symbolArtist_.ConnectorSize, 0);
    out.Close();

    const engine::TGFont& font = labelSettings_.Font;
    out.Open("labels");
    TAppXMLWriter& labels = out;
    labels.WriteBool("visible", labelSettings_.Visible, true);
    labels.WriteText("font-name", font.Name(), "Arial");
    labels.WriteInteger("font-size", font.Size(), 10);
    labels.WriteColor("font-color", font.Color(), 0);
    labels.WriteColor("outline-color", labelSettings_.OutlineColor, 0);
    labels.WriteBool("font-bold", HasFontStyle(font.Style(), engine::gfsBold), false);
    labels.WriteBool("font-underline", HasFontStyle(font.Style(), engine::gfsUnderline), false);
    labels.WriteBool("font-italic", HasFontStyle(font.Style(), engine::gfsItalic), false);
    labels.WriteBool("font-strikeout", HasFontStyle(font.Style(), engine::gfsStrikeOut), false);
    labels.WriteBool("font-outline", labelSettings_.Outline, true);
    labels.WriteText("template", labelSettings_.Template, "");
    out.Close();
}

void TOVMarker::LoadFromXML(const TAppXMLElement& element)
{
    TOVMapItem::LoadFromXML(element);
    ShowInLegend = element.ReadBool("showinlegend", true);

    // A value missing from a present "symbol" or "labels" element takes the file's default, not
    // the set's; a missing element leaves that style as it is.
    if (const TAppXMLElement symbol = element.Element("symbol")) {
        if (const auto shape = SymbolShapeOf(symbol.ReadText("shape")))
            symbolArtist_.Shape = *shape;
        // Sizes keep to what the editor offers: a file's huge size would make every drawing of
        // the map fail.
        symbolArtist_.Size = std::clamp(symbol.ReadInteger("size", 0), 0, kMaxSymbolSize);
        symbolArtist_.FillColor = symbol.ReadColor("fill-color", 0);
        symbolArtist_.BorderColor = symbol.ReadColor("border-color", 0);
        symbolArtist_.BorderSize = std::clamp(symbol.ReadInteger("border-size", 0), 0, kMaxLineThickness);
        symbolArtist_.ConnectorColor = symbol.ReadColor("connector-color", 0);
        symbolArtist_.ConnectorSize = std::clamp(symbol.ReadInteger("connector-size", 0), 0, kMaxLineThickness);
    }

    const TAppXMLElement labels = element.Element("labels");
    if (labels) {
        engine::TGFont& font = labelSettings_.Font;
        labelSettings_.Visible = labels.ReadBool("visible", true);
        font.SetName(labels.ReadText("font-name", "Arial"));
        // A font size out of range is pulled to the nearer end of kMinLabelFontSize ..
        // kMaxLabelFontSize rather than refused.
        font.SetSize(std::clamp(labels.ReadInteger("font-size", 10), kMinLabelFontSize, kMaxLabelFontSize));
        font.SetColor(labels.ReadColor("font-color", 0));
        labelSettings_.OutlineColor = labels.ReadColor("outline-color", 0);
        labelSettings_.Outline = labels.ReadBool("font-outline", true);
        labelSettings_.Template = WithinTemplateLength(labels.ReadText("template", ""));
    }
    // The style flags count by their elements' presence, whatever they hold, and are set also
    // when "labels" is missing.
    engine::TGFontStyles style = 0;
    const auto flag = [&](std::string_view name, engine::TGFontStyle bit) {
        if (labels.Element(name))
            style = static_cast<engine::TGFontStyles>(style | FontStyleBit(bit));
    };
    flag("font-bold", engine::gfsBold);
    flag("font-italic", engine::gfsItalic);
    flag("font-underline", engine::gfsUnderline);
    flag("font-strikeout", engine::gfsStrikeOut);
    // The style is built up from zero, so the font keeps only these four bits. The outline is held
    // in Outline and becomes the halo only in ApplyLabelStyle.
    labelSettings_.Font.SetStyle(style);
}

}  // namespace orvane::atlas
