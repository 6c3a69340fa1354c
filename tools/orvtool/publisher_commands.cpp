// orvtool publish-layout, publisher-sample, publisher-info and publisher-export: the publisher's
// page layout, its map files and its exports from the command line.
#include "qt_commands.h"
#include "fixed_text.h"

#include <QString>
#include <cstdio>
#include <ostream>
#include <string>

#include "engine/qt/gui_application.h"
#include "publisher/core/dtp_picture_shapes.h"
#include "publisher/core/dtp_shape_registry.h"
#include "publisher/core/dtp_speech_bubble.h"
#include "publisher/core/dtp_text_shape.h"
#include "publisher/core/dtp_values.h"
#include "publisher/core/publish_options.h"
#include "publisher/qt/document_file.h"
#include "publisher/qt/export_file.h"
#include "publisher/qt/page_output.h"
#include "publisher/qt/sample_pictures.h"

namespace orvtool {
namespace {

using namespace orvane::publisher;

// Builds a length for printing from FixedText's three-decimal text by dropping trailing zeros and
// then a bare trailing point. For example "12.500" becomes "12.5" and "-0.000" becomes "-0." and
// then "-0", which the last step turns into "0", so a tiny negative value never prints with a
// sign.
std::string Mm(double value)
{
    std::string result = orvtool::FixedText(value, 3);
    result.erase(result.find_last_not_of('0') + 1);
    if (result.back() == '.')
        result.pop_back();
    return result == "-0" ? "0" : result;
}

// An empty rectangle prints as the word "empty" rather than four numbers; any other prints left,
// top, right and bottom in Mm's form, separated by single spaces.
std::string Rect(const TPublishRect& rect)
{
    if (rect.IsEmpty())
        return "empty";
    return Mm(rect.Left) + " " + Mm(rect.Top) + " " + Mm(rect.Right) + " " + Mm(rect.Bottom);
}

// Reads the options into a default TPublishOptions, lays them out and prints the paper and the
// four rectangles. It returns 2 for any bad or unknown option, before any output, and 0 otherwise.
int PublishLayout(const Invocation& call)
{
    TPublishOptions options;
    int dpi = 96;
    // --portrait is the only option without a value; every other name takes the next argument as
    // its value, and i is advanced past it.
    for (std::size_t i = 0; i < call.args.size(); ++i) {
        const std::string& name = call.args[i];
        if (name == "--portrait") {
            options.Landscape = false;
            continue;
        }
        // A value-taking option given as the last argument is refused here rather than read past
        // the end.
        if (i + 1 >= call.args.size()) {
            call.err << "orvtool publish-layout: " << name << " needs a value\n";
            return 2;
        }
        const std::string& value = call.args[++i];
        if (name == "--paper") {
            bool found = false;
            // The loop does not stop at a match, so if two table entries shared a name the last
            // one's width and height would be kept.
            for (const TPaperSize& paper : PaperSizes())
                if (paper.Name == value) {
                    options.PaperName = value;
                    options.PaperWidth = paper.Width;
                    options.PaperHeight = paper.Height;
                    found = true;
                }
            if (!found) {
                // The names in this message are written out here, not taken from PaperSizes(), so
                // a new paper size has to be added in both places.
                call.err << "orvtool publish-layout: unknown paper " << value
                         << " (A3, A4, A5, Executive, Letter, Legal, Tabloid, Custom)\n";
                return 2;
            }
        } else if (name == "--legend") {
            // The index found here is cast straight to TLegendPosition below, so this order must
            // follow that enumeration's; for example "left" gives 3.
            const char* names[] = {"none", "top", "bottom", "left", "right"};
            int position = -1;
            for (int p = 0; p < 5; ++p)
                if (value == names[p])
                    position = p;
            if (position < 0) {
                call.err << "orvtool publish-layout: --legend must be none, top, bottom, left or right\n";
                return 2;
            }
            options.LegendPosition = static_cast<TLegendPosition>(position);
        } else if (name == "--title") {
            options.Title = value;
        } else if (name == "--subtitle") {
            options.Subtitle = value;
        } else if (name == "--dpi") {
            // A result of 0 is treated as a rejected value; the message states the accepted range
            // of 1 to 10000.
            dpi = static_cast<int>(ParseInteger(value, 0, 1, 10000));
            if (dpi == 0) {
                call.err << "orvtool publish-layout: --dpi must be a whole number from 1 to 10000\n";
                return 2;
            }
        } else {
            call.err << "orvtool publish-layout: unknown option " << name << "\n";
            return 2;
        }
    }
    // The parsed options are copied into an object built with the chosen dpi so that the dpi
    // reaches the layout, and UpdateLayout must run after Assign for the printed rectangles to
    // reflect the options.
    TPublishOptions laidOut(dpi);
    laidOut.Assign(options);
    laidOut.UpdateLayout();
    call.out << "paper " << laidOut.PaperName << " " << Mm(laidOut.PaperWidth) << " x " << Mm(laidOut.PaperHeight)
             << (laidOut.Landscape ? " landscape" : " portrait") << "\n"
             << "title " << Rect(laidOut.TitleRect) << "\n"
             << "subtitle " << Rect(laidOut.SubtitleRect) << "\n"
             << "legend " << Rect(laidOut.LegendRect) << "\n"
             << "map " << Rect(laidOut.MapRect) << "\n";
    return 0;
}

// Returns the argument after the first "--out" found at or after index from. The bound i + 1 <
// size means a trailing "--out" with nothing after it counts as absent and gives the empty string.
std::string OutOption(const Invocation& call, std::size_t from)
{
    for (std::size_t i = from; i + 1 < call.args.size(); ++i)
        if (call.args[i] == "--out")
            return call.args[i + 1];
    return {};
}

// Exactly two arguments are accepted, and OutOption must find a value among them, so the only
// accepted form is "--out FILE". A usage error returns 2 and a failed save returns 1.
int PublisherSample(const Invocation& call)
{
    const std::string out = OutOption(call, 0);
    if (out.empty() || call.args.size() != 2) {
        call.err << "orvtool publisher-sample: give --out FILE.orvm\n";
        return 2;
    }
    orvane::engine::EnsureGuiApplication("orvtool");
    TdtpDocument document;
    BuildSampleWithPictures(document);
    // An empty message from SaveDocumentFile means success; any text is shown and fails the
    // command.
    const QString error = SaveDocumentFile(document, QString::fromStdString(out));
    if (!error.isEmpty()) {
        call.err << "orvtool publisher-sample: " << error.toStdString() << "\n";
        return 1;
    }
    return 0;
}

// Shapes are registered before every load. Warnings are printed even when the load succeeds, and
// the error follows them; false tells the caller to exit with 1.
bool Load(const Invocation& call, const char* command, const std::string& file, TdtpDocument& document)
{
    RegisterPublisherShapes();
    const TdtpReadResult result = LoadDocumentFile(document, QString::fromStdString(file));
    for (const std::string& warning : result.Warnings)
        call.err << "orvtool " << command << ": " << warning << "\n";
    if (!result.Ok()) {
        call.err << "orvtool " << command << ": " << result.Error << "\n";
        return false;
    }
    return true;
}

// Prints one line per shape, indented by two spaces per depth level, with the class name and then
// left, top, width and height. Each cast below that matches adds its own fields to the same line,
// so a shape of several kinds shows all of them.
void PrintShape(std::ostream& out, const TdtpShape& shape, int depth)
{
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << shape.ClassName() << " " << Mm(shape.Left()) << " "
        << Mm(shape.Top()) << " " << Mm(shape.Width()) << " " << Mm(shape.Height());
    if (const auto* polygon = dynamic_cast<const TdtpPolygonShape*>(&shape))
        out << " fill=" << (polygon->FillUsed() ? FormatColor(polygon->FillColor()) : "none")
            << " outline=" << FormatColor(polygon->OutlineColor());
    if (const auto* bubble = dynamic_cast<const TdtpSpeechBubble*>(&shape))
        out << " anchor=" << Mm(bubble->AnchorX()) << "," << Mm(bubble->AnchorY());
    // Text longer than 40 characters is cut to its first 40 and followed by "...".
    if (const auto* text = dynamic_cast<const TdtpTextShape*>(&shape))
        out << " font=\"" << text->FontName() << "\" " << Mm(text->FontSize()) << "pt text=\"" << text->Text().substr(0, 40)
            << (text->Text().size() > 40 ? "..." : "") << "\"";
    if (const auto* bitmap = dynamic_cast<const TdtpBitmapShape*>(&shape))
        out << " picture=" << bitmap->PixelWidth() << "x" << bitmap->PixelHeight();
    // The picture's SVG text is given only as its size in bytes.
    if (const auto* metafile = dynamic_cast<const TdtpExposedMetafile*>(&shape))
        out << " svg=" << metafile->Svg().size() << "B";
    if (shape.Shadow() != nullptr)
        out << " shadow=" << Mm(shape.Shadow()->DeltaX) << "," << Mm(shape.Shadow()->DeltaY);
    out << "\n";
    // A group's children come after the group's own line at one level deeper. A page's top shapes
    // are indented two spaces, and a group's children four.
    if (const auto* group = dynamic_cast<const TdtpGroupShape*>(&shape))
        for (const auto& child : group->Shapes())
            PrintShape(out, *child, depth + 1);
}

// Takes exactly one file. It prints each page with its size and shape count and then one
// PrintShape line per shape; 2 means a usage error and 1 a failed load.
int PublisherInfo(const Invocation& call)
{
    if (call.args.size() != 1) {
        call.err << "orvtool publisher-info: give one FILE.orvm\n";
        return 2;
    }
    TdtpDocument document;
    if (!Load(call, "publisher-info", call.args[0], document))
        return 1;
    // Pages are counted from 0 here but printed from 1.
    for (int p = 0; p < document.PageCount(); ++p) {
        const TdtpPage& page = document.Page(p);
        call.out << "page " << p + 1 << " " << Mm(page.Width()) << " x " << Mm(page.Height()) << " mm, "
                 << page.Shapes().Count() << " shapes\n";
        for (const auto& shape : page.Shapes())
            PrintShape(call.out, *shape, 1);
    }
    return 0;
}

// Expects exactly FILE --out TARGET, for example "map.orvm --out page.png". OutOption starts at
// index 1 so that the map file in position 0 is never taken for the option name.
int PublisherExport(const Invocation& call)
{
    const std::string out = OutOption(call, 1);
    if (call.args.size() != 3 || out.empty()) {
        call.err << "orvtool publisher-export: give FILE.orvm --out FILE.pdf|png|jpg|gif|bmp\n";
        return 2;
    }
    const QString target = QString::fromStdString(out);
    // A target that cannot be replaced is refused before the map is read.
    if (const QString error = ExportTargetError(target); !error.isEmpty()) {
        call.err << "orvtool publisher-export: " << error.toStdString() << "\n";
        return 1;
    }
    orvane::engine::EnsureGuiApplication("orvtool");
    TdtpDocument document;
    if (!Load(call, "publisher-export", call.args[0], document))
        return 1;
    // Only a name ending in ".pdf", in any letter case, goes to the PDF export; every other target
    // goes to ExportPageImage. Both are given the document's current page.
    const QString error = target.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)
                              ? ExportPagePdf(document, document.CurrentPage(), target)
                              : ExportPageImage(document, document.CurrentPage(), target);
    if (!error.isEmpty()) {
        call.err << "orvtool publisher-export: " << error.toStdString() << "\n";
        return 1;
    }
    return 0;
}

// Each registration looks its name up in kQtCommands through QtCommand while these namespace-scope
// objects are built. Renaming a command therefore means changing the table in qt_commands.cpp as
// well.
const CommandRegistration publishLayout{QtCommand("publish-layout", PublishLayout)};
const CommandRegistration publisherSample{QtCommand("publisher-sample", PublisherSample)};
const CommandRegistration publisherInfo{QtCommand("publisher-info", PublisherInfo)};
const CommandRegistration publisherExport{QtCommand("publisher-export", PublisherExport)};

}  // namespace
}  // namespace orvtool
