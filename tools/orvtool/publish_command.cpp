// orvtool publish: the steps of "&Publish Map" without windows on the screen: marker sets read
// from a MapItems.xml file (over a genealogy file when given), or an atlas file opened on the map
// frame as the main window opens it (its genealogy, marker sets, view and options), drawn over the
// base map of a spatial database when given, published onto a page with the dialog's choices,
// and the page saved as a Publisher map. The frame is laid out at 1000 x 700 pixels as a shown
// window is, so that an atlas's view is the one `orvtool render --atlas` draws at that size.

#include <QApplication>
#include <QImage>
#include <QString>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "atlas/core/document/data_file.h"
#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/ui/message_service.h"
#include "atlas/qt/document/atlas_file_commands.h"
#include "atlas/qt/map/map_frame.h"
#include "png_file.h"
#include "qt_commands.h"
#include "engine/core/base/file_replacement.h"
#include "engine/core/sdb/spatial_database.h"
#include "genealogy/gen_database.h"
#include "genealogy_files.h"
#include "publisher/core/dtp_shape_registry.h"
#include "publisher/core/publish_options.h"
#include "publisher/qt/document_file.h"
#include "publisher/qt/map_publishing.h"
#include "publisher/qt/page_painter.h"

namespace {

using namespace orvane;

struct PublishArguments {
    std::string mapItems;
    std::string atlas;
    std::string genealogy;
    std::string sdb;
    std::string out;
    std::string mapOut;
    publisher::TPublishOptions options{96};
};

std::optional<std::string> ParsePublishArguments(const std::vector<std::string>& args, PublishArguments& parsed)
{
    publisher::TPublishOptions& options = parsed.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--portrait") {
            options.Landscape = false;
            continue;
        }
        if (i + 1 >= args.size())
            return "missing value after " + name;
        const std::string& value = args[++i];
        if (name == "--mapitems") {
            parsed.mapItems = value;
        } else if (name == "--atlas") {
            parsed.atlas = value;
        } else if (name == "--genealogy") {
            parsed.genealogy = value;
        } else if (name == "--sdb") {
            parsed.sdb = value;
        } else if (name == "--out") {
            parsed.out = value;
        } else if (name == "--map-out") {
            parsed.mapOut = value;
        } else if (name == "--title") {
            options.Title = value;
        } else if (name == "--subtitle") {
            options.Subtitle = value;
        } else if (name == "--paper") {
            bool found = false;
            for (const publisher::TPaperSize& paper : publisher::PaperSizes()) {
                if (paper.Name == value) {
                    options.PaperName = value;
                    options.PaperWidth = paper.Width;
                    options.PaperHeight = paper.Height;
                    found = true;
                }
            }
            if (!found)
                return "--paper must be A3, A4, A5, Executive, Letter, Legal, Tabloid or Custom";
        } else if (name == "--legend") {
            const std::pair<const char*, publisher::TLegendPosition> positions[] = {
                {"none", publisher::TLegendPosition::None}, {"top", publisher::TLegendPosition::Top},
                {"bottom", publisher::TLegendPosition::Bottom}, {"left", publisher::TLegendPosition::Left},
                {"right", publisher::TLegendPosition::Right}};
            bool found = false;
            for (const auto& [word, position] : positions) {
                if (value == word) {
                    options.LegendPosition = position;
                    found = true;
                }
            }
            if (!found)
                return "--legend must be none, top, bottom, left or right";
        } else if (name == "--quality") {
            if (value != "0" && value != "1" && value != "2")
                return "--quality must be 0, 1 or 2";
            options.Quality = static_cast<std::uint8_t>(value[0] - '0');
        } else {
            return "unexpected argument " + name;
        }
    }
    if (!parsed.atlas.empty() && (!parsed.mapItems.empty() || !parsed.genealogy.empty()))
        return "--atlas holds its own genealogy and marker sets: it goes without --mapitems and --genealogy";
    if ((parsed.mapItems.empty() && parsed.atlas.empty()) || parsed.out.empty())
        return "--mapitems FILE or --atlas FILE.orvl, and --out FILE, are required";
    return std::nullopt;
}

// The map frame is a widget: a widget application on the offscreen platform, unless one exists.
bool EnsureWidgetApplication()
{
    if (QCoreApplication::instance() != nullptr)
        return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "orvtool";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
    return true;
}

int Publish(const orvtool::Invocation& call)
{
    PublishArguments arguments;
    if (const auto error = ParsePublishArguments(call.args, arguments)) {
        call.err << "orvtool publish: " << *error << "\n";
        return 2;
    }
    if (!EnsureWidgetApplication()) {
        call.err << "orvtool publish: needs a widget application\n";
        return 1;
    }
    publisher::RegisterPublisherShapes();
    try {
        // Targets that cannot be replaced are refused before the map is drawn.
        engine::CheckReplaceableTarget(arguments.out);
        if (!arguments.mapOut.empty())
            engine::CheckReplaceableTarget(arguments.mapOut);
        std::unique_ptr<engine::TGSpatialDatabase> database;
        if (!arguments.sdb.empty()) {
            if (!std::filesystem::is_regular_file(arguments.sdb)) {
                call.err << "orvtool publish: no database file " << arguments.sdb << "\n";
                return 1;
            }
            database = std::make_unique<engine::TGSpatialDatabase>();
            database->SetReadOnly(true);
            database->SetDataSourceName(arguments.sdb);
            database->SetActive(true);
        }
        std::unique_ptr<genealogy::TGenDatabase> genealogy;
        if (!arguments.genealogy.empty() &&
            !(genealogy = orvtool::ImportGenealogyFile(arguments.genealogy, "publish", call.err)))
            return 1;
        atlas::TfrmMap frame(database.get(), nullptr);
        // The frame is laid out as the window lays it out when shown (off the screen): its globe
        // gets the frame's size, for which an atlas's saved view was made, before the atlas opens.
        frame.setAttribute(Qt::WA_DontShowOnScreen);
        frame.resize(1000, 700);
        frame.show();
        frame.ResetView();
        // An atlas opens as the main window opens it: its view and options go to the frame.
        atlas::TMapFrameAtlasView view(frame);
        std::unique_ptr<atlas::TData> atlasData;
        std::unique_ptr<atlas::TOVMapItemList> itemList;
        if (!arguments.atlas.empty()) {
            atlasData = std::make_unique<atlas::TData>(view);
            const atlas::TDataResult opened = atlasData->LoadFromFile(arguments.atlas);
            for (const std::string& error : opened.Errors)
                call.err << "orvtool publish: " << error << "\n";
            if (!opened || !opened.Errors.empty())
                return 1;
        } else {
            itemList = std::make_unique<atlas::TOVMapItemList>(genealogy.get(), &frame.Globe());
            // Errors are shown by the message service, which without windows writes them to stderr.
            if (const atlas::TFileResult read = itemList->LoadFromFile(arguments.mapItems); !read) {
                atlas::ShowErrorMessage(read.Error);
                return 1;
            }
            for (int i = 0; i < itemList->Count(); ++i)
                itemList->Items(i).Rebuild();
        }
        atlas::TOVMapItemList& list = atlasData ? atlasData->MapItems() : *itemList;
        frame.SetMapItemList(&list);

        publisher::TdtpDocument document;
        publisher::PagePainter measurer;
        document.SetMeasurer(&measurer);
        atlas::NullProgress progress;
        const publisher::TMapRenderer render = publisher::MapFrameRenderer(frame, 96);
        QImage map;
        const auto renderAndKeep = [&](int width, int height, float scale) {
            map = render(width, height, scale);
            return map;
        };
        const QString error =
            publisher::PublishMapInto(document, arguments.options, renderAndKeep, publisher::LegendItemsOf(list), progress);
        if (!error.isEmpty()) {
            call.err << "orvtool publish: " << error.toStdString() << "\n";
            return 1;
        }
        if (!arguments.mapOut.empty())
            orvtool::WritePngFile(map, arguments.mapOut);
        const QString saved = publisher::SaveDocumentFile(document, std::filesystem::path(arguments.out));
        if (!saved.isEmpty()) {
            call.err << "orvtool publish: " << saved.toStdString() << "\n";
            return 1;
        }
        const publisher::TPixelSize size = publisher::MapPictureSize(arguments.options);
        call.out << "page " << document.CurrentPage().Width() << " x " << document.CurrentPage().Height()
                 << " mm, map " << size.Width << " x " << size.Height << " px, " << document.CurrentPage().Shapes().Count()
                 << " shapes\n";
        return 0;
    } catch (const std::exception& error) {
        call.err << "orvtool publish: " << error.what() << "\n";
        return 1;
    }
}

const orvtool::CommandRegistration publish{orvtool::QtCommand("publish", Publish)};

}  // namespace
