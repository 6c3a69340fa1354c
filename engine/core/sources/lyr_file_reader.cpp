/*
 * Reads binary LYR layer files into presenters, metadata, map points and polys. Open builds a
 * typed reader over the named file, and ReadHeader checks the version and consumes header sections
 * until the first object block. Each later ReadObject call returns one object and reads a new
 * block header (count and tag) whenever the current block is used up. Case-insensitive tag tables
 * map class tags to member-function readers, and version thresholds (0x301, 0x400, 0x405, 0x500)
 * decide which fields a record holds. The reader's Ok state is checked after records so that a cut
 * file ends the walk, and Close records whether it ended that way.
 */
#include "engine/core/sources/lyr_file_reader.h"

#include <array>
#include <climits>
#include <cstdio>
#include <filesystem>

#include "engine/core/base/ascii_text.h"
#include "engine/core/base/class_registry.h"
#include "engine/core/base/comma_list.h"
#include "engine/core/base/exception.h"
#include "engine/core/base/file_stream.h"
#include "engine/core/base/log.h"
#include "engine/core/geometry/chain_store.h"
#include "engine/core/geometry/stream_io.h"
#include "engine/core/objects/map_poly.h"
#include "engine/core/presenters/point_presenter.h"
#include "engine/core/presenters/poly_presenter.h"
#include "engine/core/presenters/presenter_store.h"

namespace orvane::engine {
namespace {

// Object flag bits of the format.
namespace ObjectFlag {
// Tested against the 16-bit word that opens each object record; SkippedInteger and SkippedPair
// mark fields that are read and dropped.
inline constexpr std::uint16_t HasText = 0x0001;
inline constexpr std::uint16_t SkippedInteger = 0x0002;
inline constexpr std::uint16_t Heights = 0x0004;
inline constexpr std::uint16_t Coarse = 0x0008;
inline constexpr std::uint16_t CentroidOnly = 0x0020;
inline constexpr std::uint16_t SkippedPair = 0x0080;
inline constexpr std::uint16_t Closed = 0x0100;
inline constexpr std::uint16_t SeveralChains = 0x0400;
inline constexpr std::uint16_t HasUserID = 0x0800;
}  // namespace ObjectFlag

// Chain flag bits of files before version 0x500.
namespace OldChainFlag {
// For the first chain these bits come from the low byte of the object flags, where Heights and
// Coarse have the same values as in ObjectFlag; each later chain reads its own word.
inline constexpr std::uint16_t Heights = 0x04;
inline constexpr std::uint16_t Coarse = 0x08;
inline constexpr std::uint16_t Delta = 0x10;
inline constexpr std::uint16_t LongCount = 0x40;
}  // namespace OldChainFlag

// The point-store flags that a chain of an older file reads with.
std::uint8_t pointStoreFlagsOf(std::uint16_t chainFlags)
{
    // Translated bit by bit, and bits with no counterpart are dropped; e.g. 0x14 (Heights and
    // Delta) gives StoreHeight | LayerFile.
    std::uint8_t flags = 0;
    if ((chainFlags & OldChainFlag::Heights) != 0)
        flags |= PointStoreFlags::StoreHeight;
    if ((chainFlags & OldChainFlag::Coarse) != 0)
        flags |= PointStoreFlags::Coarse;
    if ((chainFlags & OldChainFlag::Delta) != 0)
        flags |= PointStoreFlags::LayerFile;
    if ((chainFlags & OldChainFlag::LongCount) != 0)
        flags |= PointStoreFlags::LongCount;
    return flags;
}

// An enumeration byte of the file, or the default when it is out of range.
template <typename Enum>
Enum enumOrDefault(std::uint8_t value, Enum last, Enum fallback)
{
    // Any byte from 0 up to the value of last is cast directly, so the enumeration is treated as
    // running without gaps from 0.
    return value <= static_cast<std::uint8_t>(last) ? static_cast<Enum>(value) : fallback;
}

TGUnitTypes unitOrDefault(std::uint8_t value, TGUnitTypes fallback)
{
    // A byte equal to or above UnitTypeCount takes the fallback.
    return value < UnitTypeCount ? static_cast<TGUnitTypes>(value) : fallback;
}

TColor colorOf(std::int32_t value) { return static_cast<TColor>(value); }

// A single title becomes one item of a comma list: the text in double quotes, inner quotes
// doubled so that it reads back unchanged.
std::string asCommaItem(const std::string& text)
{
    // Empty text and text that already starts with a quote pass unchanged; e.g. ab"c becomes
    // "ab""c".
    if (text.empty() || text.front() == '"')
        return text;
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    quoted += '"';
    return quoted;
}

template <typename Reader>
struct TagEntry {
    std::string_view tag;
    Reader reader;
};

}  // namespace

TGLYRFileReader::TGLYRFileReader(TGGlobeContext* globe) : TGFileDataReader(globe) {}

TGLYRFileReader::~TGLYRFileReader()
{
    // The reader was built over *file_, so it is released first.
    reader_.reset();
    file_.reset();
}

bool TGLYRFileReader::Open()
{
    // All walk state is reset before the file is checked, so a failed Open leaves no reader and
    // exhausted() reports true.
    TGFileDataReader::Open();
    reader_.reset();
    file_.reset();
    version_ = 0;
    blockCount_ = 0;
    objectReader_ = nullptr;
    ended_ = false;
    endedShort_ = false;
    std::error_code error;
    // The error_code overload makes a missing or unreadable path give false instead of throwing.
    if (FileName().empty() || !std::filesystem::is_regular_file(FileName(), error))
        return false;
    file_ = std::make_unique<TGFileReadStream>(FileName());
    reader_ = std::make_unique<TGStreamReader>(*file_);
    return true;
}

bool TGLYRFileReader::Close()
{
    // Set only while a reader exists: true when a record ran past the end or the stream is no
    // longer Ok at close.
    if (reader_)
        endedShort_ = ended_ || !reader_->Ok();
    TGFileDataReader::Close();
    reader_.reset();
    file_.reset();
    return true;
}

double TGLYRFileReader::Position()
{
    // Percent of the file consumed, e.g. position 250 of size 1000 gives 25.0; no file or an empty
    // one gives 0 instead of dividing by zero.
    if (!file_ || file_->Size() <= 0)
        return 0;
    return static_cast<double>(file_->Position()) / static_cast<double>(file_->Size()) * 100.0;
}

bool TGLYRFileReader::exhausted() const { return !reader_ || !reader_->Ok(); }

TGLYRFileReader::PresenterReader TGLYRFileReader::presenterReaderFor(std::string_view tag)
{
    // Each presenter class has a TG-prefixed and an unprefixed tag mapping to the same reader; the
    // linear scan returns the first match, or null.
    static constexpr std::array<TagEntry<PresenterReader>, 8> table{{
        {"TGPointPresenter", &TGLYRFileReader::readPointPresenter},
        {"TPointPresenter", &TGLYRFileReader::readPointPresenter},
        {"TGPolyPresenter", &TGLYRFileReader::readFilledPresenter<TGPolyPresenter>},
        {"TPolyPresenter", &TGLYRFileReader::readFilledPresenter<TGPolyPresenter>},
        {"TGPolygonPresenter", &TGLYRFileReader::readFilledPresenter<TGPolygonPresenter>},
        {"TPolygonPresenter", &TGLYRFileReader::readFilledPresenter<TGPolygonPresenter>},
        {"TGPolylinePresenter", &TGLYRFileReader::readPolylinePresenter},
        {"TPolylinePresenter", &TGLYRFileReader::readPolylinePresenter},
    }};
    for (const auto& entry : table)
        if (EqualsIgnoringAsciiCase(entry.tag, tag))
            return entry.reader;
    return nullptr;
}

TGLYRFileReader::ObjectReader TGLYRFileReader::objectReaderFor(std::string_view tag)
{
    // TGMapObject and TGObject are read as points, and TGeoDataObject and TGPolyObject as polys.
    static constexpr std::array<TagEntry<ObjectReader>, 6> table{{
        {"TGMapObject", &TGLYRFileReader::readMapPoint},
        {"TGMapPoint", &TGLYRFileReader::readMapPoint},
        {"TGObject", &TGLYRFileReader::readMapPoint},
        {"TGMapPoly", &TGLYRFileReader::readMapPoly},
        {"TGeoDataObject", &TGLYRFileReader::readMapPoly},
        {"TGPolyObject", &TGLYRFileReader::readMapPoly},
    }};
    for (const auto& entry : table)
        if (EqualsIgnoringAsciiCase(entry.tag, tag))
            return entry.reader;
    return nullptr;
}

std::string TGLYRFileReader::ObjectClassOfTag(std::string_view tag)
{
    const ObjectReader reader = objectReaderFor(tag);
    if (!reader)
        return {};
    // Compares member pointers: readMapPoly maps to TGMapPoly and the other reader, readMapPoint,
    // to TGMapPoint.
    return reader == &TGLYRFileReader::readMapPoly ? "TGMapPoly" : "TGMapPoint";
}

bool TGLYRFileReader::ReadHeader()
{
    if (!reader_)
        return false;
    version_ = reader_->ReadWord();
    // E.g. 0x2FF and 0x501 are both rejected, and the message shows the version in hex without a
    // prefix, such as 501.
    if (version_ < kFirstVersion || version_ > kLastVersion) {
        std::array<char, 16> hex{};
        std::snprintf(hex.data(), hex.size(), "%X", static_cast<unsigned>(version_));
        throw EGException("Invalid File Version " + std::string(hex.data()) + " in " + FileName());
    }
    if (version_ < 0x500)
        reader_->ReadRect();  // the layer's rectangle, which the objects give again

    // Each section opens with a count and a tag; the loop stops at a count of 0 or less, at the
    // end of data, or at the first tag that names no header section.
    while (!exhausted()) {
        const std::int32_t count = reader_->ReadInteger();
        if (count <= 0 || exhausted())
            break;
        const std::string tag = reader_->ReadShortString();
        if (EqualsIgnoringAsciiCase(tag, "MetaData")) {
            readMetaData(reader_->ReadLongString());
        } else if (EqualsIgnoringAsciiCase(tag, "PresenterXML")) {
            Presenters().LoadFromXMLString("<Presenters>" + reader_->ReadLongString() + "</Presenters>");
        } else if (EqualsIgnoringAsciiCase(tag, "ColumnNames")) {
            MetaData().SetValue("ColumnNames", reader_->ReadLongString());
        } else if (const PresenterReader read = presenterReaderFor(tag)) {
            // Each presenter takes bytes: a count the file cannot hold ends with the data.
            for (std::int32_t index = 0; index < count && !exhausted(); ++index) {
                std::unique_ptr<TGPresenter> presenter = (this->*read)();
                // A presenter whose bytes ran short is dropped instead of being added half read.
                if (!exhausted())
                    Presenters().Add(std::move(presenter));
            }
        } else {
            // The block's tag is already consumed, so ReadObject reads its records directly; an
            // unknown tag here leaves objectReader_ null and the first ReadObject returns null
            // instead of throwing.
            objectReader_ = objectReaderFor(tag);
            blockCount_ = count;
            break;
        }
    }
    return true;
}

void TGLYRFileReader::readMetaData(const std::string& text)
{
    // The metadata section is a comma list of lines; a Presenters value in it is loaded into the
    // presenter store as XML as well.
    MetaData().SetLines(SplitCommaList(text));
    const std::string presenters = MetaData().Value("Presenters");
    if (!presenters.empty())
        Presenters().LoadFromXMLString(presenters);
}

TGMapObjectRef TGLYRFileReader::ReadObject()
{
    TGFileDataReader::ReadObject();
    // Once ended_ is set, by a record that ran past the end or by damaged chains, every later call
    // returns null.
    if (ended_ || exhausted())
        return nullptr;
    // E.g. a block count of 3 yields three records, and the fourth call reads the next block
    // header.
    if (blockCount_ <= 0) {
        const std::int32_t count = reader_->ReadInteger();
        if (count <= 0 || exhausted())
            return nullptr;
        const std::string tag = reader_->ReadShortString();
        if (exhausted())
            return nullptr;  // a tag cut short by the end of the file
        objectReader_ = objectReaderFor(tag);
        // Unlike in ReadHeader, an unknown tag in a later block throws.
        if (!objectReader_)
            throw EGException("No Read method for class: " + tag);
        blockCount_ = count;
    }
    --blockCount_;
    if (!objectReader_)
        return nullptr;
    TGMapObjectRef object = (this->*objectReader_)();
    // A freshly loaded object starts out unmodified.
    object->SetModified(false);
    // A record that ran past the end of the file is the last one.
    if (exhausted())
        ended_ = true;
    return object;
}

void TGLYRFileReader::readFont(TGFont& font)
{
    // Files from 0x500 on store a background colour before the foreground colour.
    if (version_ >= 0x500)
        font.SetBkColor(colorOf(reader_->ReadInteger()));
    font.SetColor(colorOf(reader_->ReadInteger()));
    font.SetSizeUnit(unitOrDefault(reader_->ReadByte(), guPixel));
    font.SetSize(reader_->ReadSmallInt());
    font.SetAngle(reader_->ReadSmallInt());
    const std::uint8_t style = reader_->ReadByte();
    // The mask covers every style bit up to and including gfsHalo; were gfsHalo 3 the mask would
    // be 0x0F, and a byte with any higher bit set would reset the style to 0.
    constexpr TGFontStyles known = static_cast<TGFontStyles>((1u << (gfsHalo + 1)) - 1);
    font.SetStyle((style & ~known) == 0 ? style : 0);
    font.SetName(reader_->ReadShortString());
}

void TGLYRFileReader::readPen(TGPen& pen)
{
    pen.SetColor(colorOf(reader_->ReadInteger()));
    pen.SetStyle(enumOrDefault(reader_->ReadByte(), gpsInsideFrame, gpsSolid));
    // Before 0x400 the width is a single byte in pixels; later files store a 32-bit width followed
    // by its unit byte.
    if (version_ < 0x400) {
        pen.SetWidth(reader_->ReadByte());
        pen.SetWidthUnit(guPixel);
    } else {
        pen.SetWidth(reader_->ReadInteger());
        pen.SetWidthUnit(unitOrDefault(reader_->ReadByte(), guPixel));
    }
}

void TGLYRFileReader::readBrush(TGBrush& brush)
{
    const TColor color = colorOf(reader_->ReadInteger());
    brush.SetColor(color);
    // Before 0x405 no background colour is stored, so it takes the foreground colour.
    brush.SetBkColor(version_ >= 0x405 ? colorOf(reader_->ReadInteger()) : color);
    // Every style byte is kept: styles without a pattern draw hollow.
    brush.SetStyle(static_cast<TGBrushStyle>(reader_->ReadByte()));
}

void TGLYRFileReader::readPresenterHeader(TGPresenter& presenter)
{
    // From 0x500 the alpha, title column, next ID and title zoom range come before the presenter
    // ID; the title offset is 32-bit from 0x400, read with ReadShortInt from 0x301, and not read
    // at all before that.
    if (version_ >= 0x500) {
        presenter.SetAlphaBlend(reader_->ReadByte());
        presenter.SetTitleColumn(reader_->ReadSmallInt());
        presenter.SetNextPresenterID(reader_->ReadInteger());
        presenter.SetTitleZoomMax(reader_->ReadInteger());
        presenter.SetTitleZoomMin(reader_->ReadInteger());
        presenter.SetTitleZoomUnits(unitOrDefault(reader_->ReadByte(), guKilometer));
    }
    presenter.SetPresenterID(reader_->ReadInteger());
    if (version_ >= 0x400)
        presenter.SetTitleOffset(reader_->ReadInteger());
    else if (version_ >= 0x301)
        presenter.SetTitleOffset(reader_->ReadShortInt());
    presenter.SetName(reader_->ReadShortString());
    presenter.SetTitleAlignment(enumOrDefault(reader_->ReadByte(), taBottomRight, taNone));
    readFont(presenter.TitleFont());
}

std::unique_ptr<TGPresenter> TGLYRFileReader::readPointPresenter()
{
    auto presenter = std::make_unique<TGPointPresenter>(Globe());
    readPresenterHeader(*presenter);
    presenter->SetPointType(enumOrDefault(reader_->ReadByte(), ppTriangleRight, ppCircle));
    presenter->SetPointUnit(unitOrDefault(reader_->ReadByte(), guPixel));
    // A negative size means a maximum size follows; e.g. -12 sets size 12 and then reads the
    // maximum.
    const std::int32_t size = reader_->ReadInteger();
    if (size < 0) {
        // The magnitude of the smallest int32 is not one: it saturates.
        presenter->SetPointSize(size == INT32_MIN ? INT32_MAX : -size);
        presenter->SetMaxPointSize(reader_->ReadInteger());
    } else {
        presenter->SetPointSize(size);
    }
    presenter->SetSymbolIndex(reader_->ReadSmallInt());
    // The image is looked up through the globe when it is first drawn, never opened here.
    const std::string imageName = reader_->ReadShortString();
    if (!imageName.empty())
        presenter->SetImageName(imageName);
    // Pen, brush and font follow in this fixed order.
    readPen(presenter->PointPen());
    readBrush(presenter->PointBrush());
    readFont(presenter->PointFont());
    return presenter;
}

template <class FilledPresenter>
std::unique_ptr<TGPresenter> TGLYRFileReader::readFilledPresenter()
{
    auto presenter = std::make_unique<FilledPresenter>(Globe());
    readPresenterHeader(*presenter);
    readPen(presenter->PolyPen());
    readBrush(presenter->PolyBrush());
    return presenter;
}

std::unique_ptr<TGPresenter> TGLYRFileReader::readPolylinePresenter()
{
    // Only a pen follows the header; no brush is stored for polylines.
    auto presenter = std::make_unique<TGPolylinePresenter>(Globe());
    readPresenterHeader(*presenter);
    readPen(presenter->PolyPen());
    return presenter;
}

std::string TGLYRFileReader::readObjectText()
{
    // Object text is a long string from 0x500 on and a short string before.
    return version_ >= 0x500 ? reader_->ReadLongString() : reader_->ReadShortString();
}

std::uint16_t TGLYRFileReader::readObjectHeader(IGMapPoint& object)
{
    // Optional fields follow in a fixed order (text, skipped integer, user ID, skipped pair), each
    // present only when its bit is set, then the presenter ID always; e.g. the text a,b is stored
    // as "a,b", and with no text bit the object data is set empty.
    const std::uint16_t flags = reader_->ReadWord();
    object.SetObjectDataCSL((flags & ObjectFlag::HasText) != 0 ? asCommaItem(readObjectText()) : std::string());
    if ((flags & ObjectFlag::SkippedInteger) != 0)
        reader_->ReadInteger();
    if ((flags & ObjectFlag::HasUserID) != 0)
        object.SetUserID(reader_->ReadShortString());
    if ((flags & ObjectFlag::SkippedPair) != 0) {
        reader_->ReadInteger();
        reader_->ReadInteger();
    }
    object.SetPresenterID(reader_->ReadSmallInt());
    return flags;
}

TGMapObjectRef TGLYRFileReader::readMapPoint()
{
    auto point = MakeInterfaced<TGMapPoint>();
    const std::uint16_t flags = readObjectHeader(*point);
    point->SetCentroid(
        reader_->ReadPointLL((flags & ObjectFlag::Heights) != 0, (flags & ObjectFlag::Coarse) != 0));
    return point;
}

TGMapObjectRef TGLYRFileReader::readMapPoly()
{
    auto poly = MakeInterfaced<TGMapPoly>();
    const std::uint16_t flags = readObjectHeader(*poly);
    poly->SetClosed((flags & ObjectFlag::Closed) != 0);
    // A CentroidOnly poly carries one point and no chains.
    if ((flags & ObjectFlag::CentroidOnly) != 0)
        poly->SetCentroid(
            reader_->ReadPointLL((flags & ObjectFlag::Heights) != 0, (flags & ObjectFlag::Coarse) != 0));
    else
        readChains(*poly, flags);
    return poly;
}

void TGLYRFileReader::readChains(IGMapPoly& poly, std::uint16_t flags)
{
    // The store is given to the poly even after a failed read, so the poly keeps the chains read
    // before the failure.
    auto chains = std::make_unique<TGChainStore>();
    try {
        // 0x500 files pass the whole chain list to the chain store, with Heights and SeveralChains
        // mapped to its flags; older files are read chain by chain.
        if (version_ >= 0x500) {
            std::uint8_t chainFlags = 0;
            if ((flags & ObjectFlag::Heights) != 0)
                chainFlags |= ChainStoreFlags::StoreHeight;
            if ((flags & ObjectFlag::SeveralChains) != 0)
                chainFlags |= ChainStoreFlags::SeveralChains;
            chains->ReadChains(*reader_, chainFlags);
        } else {
            readOldChains(*chains, flags);
        }
    } catch (const EGException&) {
        // Counts the rest of the file cannot hold: the data ends here, with what was read.
        LogCaughtError("TGLYRFileReader: damaged chains in " + FileName());
        // The poly is still returned, and the next ReadObject returns null.
        ended_ = true;
    }
    poly.SetChains(std::move(chains));
}

void TGLYRFileReader::readOldChains(TGChainStore& chains, std::uint16_t flags)
{
    // Without SeveralChains there is exactly one chain and no count word.
    const std::int32_t count = (flags & ObjectFlag::SeveralChains) != 0 ? reader_->ReadWord() : 1;
    chains.SetStoreHeight((flags & ObjectFlag::Heights) != 0);
    // Chains are added one at a time, so a count the file cannot hold allocates nothing for it.
    for (std::int32_t index = 0; index < count && !exhausted(); ++index) {
        // Only the first chain takes its flags from the object flags, so only later chains cost a
        // word read.
        const std::uint16_t chainFlags = index == 0 ? static_cast<std::uint16_t>(flags & 0xFF) : reader_->ReadWord();
        // A flag word cut short stops before any points are read for that chain.
        if (exhausted())
            break;
        chains.GetChain(index).ReadLayerFilePoints(*reader_, pointStoreFlagsOf(chainFlags));
    }
}

void RegisterLYRFileReader()
{
    // A function-local static runs the registration once, however often this is called.
    static const bool registered = RegisterEngineClass<TGLYRFileReader>(TGLYRFileReader::kClassName, "LYR File Reader");
    (void)registered;
}

}  // namespace orvane::engine
