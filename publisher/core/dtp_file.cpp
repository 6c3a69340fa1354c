/*
 * Writes a whole document, or a list of shapes for the clipboard, as XML through pugixml, and
 * reads both back. Each shape becomes one shape element: a class attribute, one attribute per
 * property, child effect elements, and then either a base64 picture element or, for a group, its
 * children as nested shape elements. Reading checks the size, parses, and checks the root's name
 * and minversion. One ShapeReader then counts shapes and nesting across the whole input. The first
 * error stops the read, while unknown classes and bad pictures only add warnings. A document is
 * changed only after every page has been read.
 */
#include "publisher/core/dtp_file.h"

#include <pugixml.hpp>

#include <sstream>

#include "publisher/core/base64.h"
#include "publisher/core/dtp_picture_shapes.h"
#include "publisher/core/dtp_shape_registry.h"
#include "publisher/core/dtp_values.h"
#include "publisher/core/svg_references.h"

namespace orvane::publisher {
namespace {

constexpr const char* kShapeElement = "shape";
constexpr const char* kEffectElement = "effect";
constexpr const char* kPictureElement = "picture";
constexpr const char* kPageElement = "page";

// --- Writing ---

void WriteShape(pugi::xml_node parent, const TdtpShape& shape)
{
    pugi::xml_node node = parent.append_child(kShapeElement);
    // Properties are written under their own names, so the reader can find each one by the same
    // name.
    node.append_attribute("class").set_value(std::string(shape.ClassName()).c_str());
    for (const TdtpProperty* property : shape.Properties())
        node.append_attribute(std::string(property->Name).c_str()).set_value(property->Get(shape).c_str());
    for (const auto& effect : shape.Effects()) {
        pugi::xml_node effectNode = node.append_child(kEffectElement);
        effectNode.append_attribute("class").set_value(std::string(effect->ClassName()).c_str());
        for (const auto& [name, value] : effect->Values())
            effectNode.append_attribute(name.c_str()).set_value(value.c_str());
    }
    // The casts are tried in this order and only one branch runs, so a shape gets either a picture
    // element or nested shape elements, never both.
    if (const auto* bitmap = dynamic_cast<const TdtpBitmapShape*>(&shape)) {
        pugi::xml_node picture = node.append_child(kPictureElement);
        picture.append_attribute("format").set_value("png");
        picture.text().set(EncodeBase64(bitmap->Png()).c_str());
    } else if (const auto* metafile = dynamic_cast<const TdtpExposedMetafile*>(&shape)) {
        pugi::xml_node picture = node.append_child(kPictureElement);
        picture.append_attribute("format").set_value("svg");
        const std::string& svg = metafile->Svg();
        // The SVG text is turned into a byte vector so that both picture formats go through the
        // same base64 encoder.
        picture.text().set(EncodeBase64({svg.begin(), svg.end()}).c_str());
    } else if (const auto* group = dynamic_cast<const TdtpGroupShape*>(&shape)) {
        for (const auto& child : group->Shapes())
            WriteShape(node, *child);
    }
}

void WriteVersion(pugi::xml_node root)
{
    // Both attributes get the current version; readers compare only minversion, so a reader
    // accepts any file whose minversion is not above its own format version.
    root.append_attribute("version").set_value(kFileFormatVersion);
    root.append_attribute("minversion").set_value(kFileFormatVersion);
}

std::string Serialize(const pugi::xml_document& xml)
{
    std::ostringstream out;
    // Two spaces of indentation, UTF-8 output.
    xml.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

// --- Reading ---

std::string ParseError(const pugi::xml_parse_result& parsed)
{
    return std::string("The file is not valid XML: ") + parsed.description() + " at byte " +
           std::to_string(parsed.offset) + ".";
}

// The format name and version check shared by files and clipboard texts.
bool CheckRoot(const pugi::xml_node& root, std::string_view formatName, TdtpReadResult& result)
{
    if (std::string_view(root.name()) != formatName) {
        // One check serves both inputs, so the message is picked by the expected root name: a file
        // or the clipboard.
        result.Error = formatName == kFileFormatName ? "The file is not an Orvane Publisher map."
                                                     : "The clipboard holds no Orvane Publisher shapes.";
        return false;
    }
    const long long minVersion = ParseInteger(root.attribute("minversion").value(), 1, 0, INT32_MAX);
    if (minVersion > kFileFormatVersion) {
        result.Error = "This map was written by a newer version of Orvane (it needs format version " +
                       std::to_string(minVersion) + "; this version reads format version " +
                       std::to_string(kFileFormatVersion) + ").";
        return false;
    }
    return true;
}

class ShapeReader {
public:
    explicit ShapeReader(TdtpReadResult& result) : result_(result) {}

    // The shape of an element, or null when it was skipped (a warning says why) or the input is
    // refused (the result's error says why).
    std::unique_ptr<TdtpShape> Read(const pugi::xml_node& node, int depth)
    {
        if (depth > kMaxShapeNesting) {
            Fail("Shapes are nested more than " + std::to_string(kMaxShapeNesting) + " deep.");
            return nullptr;
        }
        // The counter lives in the reader and grows before the class is looked up. Unknown classes
        // therefore count too, and the limit covers every page of a file together, not each page.
        if (++count_ > kMaxShapeCount) {
            Fail("The file holds more than " + std::to_string(kMaxShapeCount) + " shapes.");
            return nullptr;
        }
        const std::string_view className = node.attribute("class").value();
        auto shape = TdtpShapeRegistry::Instance().Create(className);
        if (shape == nullptr) {
            result_.Warnings.push_back("Unknown shape class: " + std::string(className));
            return nullptr;
        }
        // Only attributes named by the shape's properties are read. Other attributes are ignored,
        // and a property without an attribute keeps the value the registry's new shape has.
        for (const TdtpProperty* property : shape->Properties()) {
            const pugi::xml_attribute attribute = node.attribute(std::string(property->Name).c_str());
            if (attribute)
                property->Set(*shape, attribute.value());
        }
        for (const pugi::xml_node& effectNode : node.children(kEffectElement)) {
            auto effect = CreateEffect(effectNode.attribute("class").value());
            if (effect == nullptr)
                continue;
            // The class attribute is passed on as well; SetValue returns false for it, and for any
            // other unknown name, and that is ignored.
            for (const pugi::xml_attribute& attribute : effectNode.attributes())
                effect->SetValue(attribute.name(), attribute.value());
            shape->AddEffect(std::move(effect));
        }
        // A false here drops the whole shape, not only its picture. No error is set, so the caller
        // goes on with the next element.
        if (!ReadContent(node, *shape, depth))
            return nullptr;
        return shape;
    }

    // Failure is read from the shared result, so an error set anywhere in a nested read stops
    // every level above it.
    bool Failed() const { return !result_.Error.empty(); }

private:
    void Fail(std::string message)
    {
        // Only the first error is kept, because callers stop at the first failure.
        if (result_.Error.empty())
            result_.Error = std::move(message);
    }

    bool ReadContent(const pugi::xml_node& node, TdtpShape& shape, int depth)
    {
        if (auto* group = dynamic_cast<TdtpGroupShape*>(&shape)) {
            for (const pugi::xml_node& child : node.children(kShapeElement)) {
                // Children are read one level deeper: a top-level shape has depth 1 and its
                // group's children have depth 2.
                auto childShape = Read(child, depth + 1);
                // An error inside a child aborts the group and every group above it. A skipped
                // child, which is null without an error, is simply left out.
                if (Failed())
                    return false;
                if (childShape != nullptr)
                    group->Shapes().Insert(group->Shapes().Count(), std::move(childShape));
            }
            return true;
        }
        auto* bitmap = dynamic_cast<TdtpBitmapShape*>(&shape);
        auto* metafile = dynamic_cast<TdtpExposedMetafile*>(&shape);
        // Shapes with neither children nor a picture have no content to read.
        if (bitmap == nullptr && metafile == nullptr)
            return true;
        const pugi::xml_node picture = node.child(kPictureElement);
        // A missing picture element is not damage: the shape keeps the empty picture it was
        // created with.
        if (!picture)
            return true;  // an empty picture
        // Decoding is bounded by kMaxPictureBytes, so an oversized or malformed text gives no
        // bytes instead of a huge allocation.
        const auto bytes = DecodeBase64(picture.text().get(), kMaxPictureBytes);
        if (!bytes) {
            result_.Warnings.push_back("A picture of a " + std::string(shape.ClassName()) +
                                       " is damaged (not base64 of at most 256 MiB) and was left out.");
            return false;
        }
        if (bitmap != nullptr && !bitmap->SetPng(*bytes)) {
            result_.Warnings.push_back("A picture of a " + std::string(shape.ClassName()) +
                                       " is not a PNG of at most 268435456 pixels and was left out.");
            return false;
        }
        // Empty SVG bytes leave the metafile's picture as created.
        if (metafile != nullptr && !bytes->empty()) {
            // A drawing that names files outside it would draw them (or wait on them) whenever
            // the page is drawn: only what it holds itself is kept.
            TSelfContainedSvg kept =
                KeepSvgSelfContained(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
            if (!kept.Readable) {
                result_.Warnings.push_back("A picture of a " + std::string(shape.ClassName()) +
                                           " is not a readable SVG drawing and was left out.");
                return false;
            }
            // One removed reference gives "1 file", three give "3 files".
            if (kept.Removed > 0)
                result_.Warnings.push_back("A picture of a " + std::string(shape.ClassName()) + " referred to " +
                                           std::to_string(kept.Removed) +
                                           (kept.Removed == 1 ? " file" : " files") +
                                           " outside it; the references were taken out.");
            metafile->SetSvg(std::move(kept.Svg));
        }
        return true;
    }

    TdtpReadResult& result_;
    int count_ = 0;
};

// Shared by pages and the clipboard. On any error the shapes already read are dropped and an empty
// list is returned.
std::vector<std::unique_ptr<TdtpShape>> ReadShapeList(const pugi::xml_node& parent, ShapeReader& reader)
{
    std::vector<std::unique_ptr<TdtpShape>> shapes;
    for (const pugi::xml_node& node : parent.children(kShapeElement)) {
        auto shape = reader.Read(node, 1);
        if (reader.Failed())
            return {};
        if (shape != nullptr)
            shapes.push_back(std::move(shape));
    }
    return shapes;
}

bool Parse(pugi::xml_document& xml, std::string_view bytes, TdtpReadResult& result)
{
    // Checked before parsing so that oversized input is never handed to the parser. The shift by
    // 20 turns the limit in bytes into whole MiB for the message.
    if (bytes.size() > kMaxFileBytes) {
        result.Error = "The file is larger than the limit of " + std::to_string(kMaxFileBytes >> 20) + " MiB.";
        return false;
    }
    const pugi::xml_parse_result parsed =
        xml.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        result.Error = ParseError(parsed);
        return false;
    }
    return true;
}

// A missing attribute gives the fallback; a present one goes through ParseNumber with the fallback
// and the bounds.
double Length(const pugi::xml_node& node, const char* name, double fallback, double min, double max)
{
    const pugi::xml_attribute attribute = node.attribute(name);
    return attribute ? ParseNumber(attribute.value(), fallback, min, max) : fallback;
}

}  // namespace

std::string WriteDocument(const TdtpDocument& document)
{
    pugi::xml_document xml;
    pugi::xml_node root = xml.append_child(std::string(kFileFormatName).c_str());
    WriteVersion(root);
    const auto set = [&root](const char* name, const std::string& value) {
        root.append_attribute(name).set_value(value.c_str());
    };
    set("DefaultPageWidth", FormatNumber(document.DefaultPageWidth));
    set("DefaultPageHeight", FormatNumber(document.DefaultPageHeight));
    set("MarginLeft", FormatNumber(document.DefaultMargins.Left));
    set("MarginTop", FormatNumber(document.DefaultMargins.Top));
    set("MarginRight", FormatNumber(document.DefaultMargins.Right));
    set("MarginBottom", FormatNumber(document.DefaultMargins.Bottom));
    set("PageColor", FormatColor(document.DefaultPageColor));
    set("GridSize", FormatNumber(document.GridSize));
    set("Resolution", FormatInteger(document.Resolution));
    set("HitSensitivity", FormatNumber(document.HitSensitivity));
    set("FontEmbedding", FormatBool(document.FontEmbedding));
    // Pages are written in order, each with its size and its top-level shapes; groups recurse in
    // WriteShape.
    for (int i = 0; i < document.PageCount(); ++i) {
        const TdtpPage& page = document.Page(i);
        pugi::xml_node pageNode = root.append_child(kPageElement);
        pageNode.append_attribute("Width").set_value(FormatNumber(page.Width()).c_str());
        pageNode.append_attribute("Height").set_value(FormatNumber(page.Height()).c_str());
        for (const auto& shape : page.Shapes())
            WriteShape(pageNode, *shape);
    }
    return Serialize(xml);
}

TdtpReadResult ReadDocument(TdtpDocument& document, std::string_view bytes)
{
    TdtpReadResult result;
    pugi::xml_document xml;
    if (!Parse(xml, bytes, result))
        return result;
    const pugi::xml_node root = xml.document_element();
    if (!CheckRoot(root, kFileFormatName, result))
        return result;

    ShapeReader reader(result);
    std::vector<std::unique_ptr<TdtpPage>> pages;
    for (const pugi::xml_node& pageNode : root.children(kPageElement)) {
        // Checked before each page is built: with a limit of N, the error comes at the page
        // element after the Nth.
        if (pages.size() >= static_cast<std::size_t>(kMaxPageCount)) {
            result.Error = "The file holds more than " + std::to_string(kMaxPageCount) + " pages.";
            return result;
        }
        // The pages point at the document but are not yet part of it, so an error return below
        // leaves the document untouched.
        auto page = std::make_unique<TdtpPage>(&document, Length(pageNode, "Width", 210, 1, kMaxShapeSize),
                                               Length(pageNode, "Height", 297, 1, kMaxShapeSize));
        for (auto& shape : ReadShapeList(pageNode, reader))
            page->Shapes().Insert(page->Shapes().Count(), std::move(shape));
        // ReadShapeList returns an empty list on failure, which is why the error is checked here
        // and not from the list.
        if (reader.Failed())
            return result;
        pages.push_back(std::move(page));
    }
    // A file without page elements still gives the one page the document needs, 297 mm wide and
    // 210 mm high.
    if (pages.empty())
        pages.push_back(std::make_unique<TdtpPage>(&document, 297, 210));

    // A fresh document supplies most fallbacks, so they follow its constructor's defaults; the
    // margins use a literal 10.
    const TdtpDocument defaults;
    document.DefaultPageWidth = Length(root, "DefaultPageWidth", defaults.DefaultPageWidth, 1, kMaxShapeSize);
    document.DefaultPageHeight = Length(root, "DefaultPageHeight", defaults.DefaultPageHeight, 1, kMaxShapeSize);
    // Margins and grid may be 0, while page sizes must be at least 1 mm.
    document.DefaultMargins.Left = Length(root, "MarginLeft", 10, 0, kMaxShapeSize);
    document.DefaultMargins.Top = Length(root, "MarginTop", 10, 0, kMaxShapeSize);
    document.DefaultMargins.Right = Length(root, "MarginRight", 10, 0, kMaxShapeSize);
    document.DefaultMargins.Bottom = Length(root, "MarginBottom", 10, 0, kMaxShapeSize);
    document.DefaultPageColor = ParseColor(root.attribute("PageColor").value(), defaults.DefaultPageColor);
    document.GridSize = Length(root, "GridSize", defaults.GridSize, 0, kMaxShapeSize);
    // Resolution is kept between 1 and 2400 dots per inch, and hit sensitivity between 0 and 100
    // mm.
    document.Resolution = static_cast<int>(
        ParseInteger(root.attribute("Resolution").value(), defaults.Resolution, 1, 2400));
    document.HitSensitivity = Length(root, "HitSensitivity", defaults.HitSensitivity, 0, 100);
    document.FontEmbedding = ParseBool(root.attribute("FontEmbedding").value(), defaults.FontEmbedding);
    // The settings are applied only now, after every page was read without error. After the pages
    // are replaced, the document is marked unmodified because it now matches the file.
    document.ReplacePages(std::move(pages));
    document.SetModified(false);
    return result;
}

std::string WriteShapes(const std::vector<const TdtpShape*>& shapes)
{
    pugi::xml_document xml;
    // The same shape form as in files, under the clipboard's root name, so ReadShapes can refuse a
    // file and ReadDocument can refuse a clipboard text.
    pugi::xml_node root = xml.append_child(std::string(kClipboardFormatName).c_str());
    WriteVersion(root);
    for (const TdtpShape* shape : shapes)
        WriteShape(root, *shape);
    return Serialize(xml);
}

// The shapes belong to no page yet; the caller inserts them. On an error the list is empty and
// result.Error says why, and warnings can come along with shapes that were read.
std::vector<std::unique_ptr<TdtpShape>> ReadShapes(std::string_view text, TdtpReadResult& result)
{
    pugi::xml_document xml;
    if (!Parse(xml, text, result))
        return {};
    const pugi::xml_node root = xml.document_element();
    if (!CheckRoot(root, kClipboardFormatName, result))
        return {};
    ShapeReader reader(result);
    return ReadShapeList(root, reader);
}

}  // namespace orvane::publisher
