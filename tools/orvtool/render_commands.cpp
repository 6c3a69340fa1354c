// orvtool render: draws a known map or the layers of a spatial database through the globe and
// writes it as a PNG, or times the frames of a known map. With a genealogy file it draws the
// people's events as a marker set over the map, with the program's renderer and label placement.
// With an atlas options file the database is drawn as the map frame draws it: the options
// applied (colours, fonts, layers and their fading) and the scale legend after each render.
#include "qt_commands.h"
#include "number_arguments.h"
#include "png_file.h"
#include "projection_names.h"

#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <iterator>
#include <sstream>
#include <memory>
#include <numbers>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "atlas/core/document/atlas_view.h"
#include "atlas/core/geocode/geocoding.h"
#include "atlas/core/document/data_file.h"
#include "atlas/core/labels/ov_label_renderer.h"
#include "atlas/core/map/globe_settings.h"
#include "atlas/core/markers/genealogy_markers.h"
#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/options/atlas_options.h"
#include "atlas/qt/map/ov_renderer.h"
#include "engine/core/base/exception.h"
#include "engine/core/basemap/base_map_layers.h"
#include "engine/core/geometry/globe_units.h"
#include "engine/core/globe/globe.h"
#include "engine/core/globe/globe_database_sync.h"
#include "engine/core/labels/label_renderer.h"
#include "engine/core/layers/layer.h"
#include "engine/core/layers/layer_store.h"
#include "engine/core/objects/map_raster.h"
#include "engine/core/objects/memory_object_source.h"
#include "engine/core/objects/object_source.h"
#include "engine/core/sdb/spatial_database.h"
#include "engine/core/sources/lyr_file_reader.h"
#include "engine/core/view/cartesian_prj.h"
#include "engine/core/view/mercator_prj.h"
#include "engine/core/view/spherical_prj.h"
#include "engine/qt/default_renderer.h"
#include "engine/qt/gui_application.h"
#include "engine/qt/qt_color.h"
#include "engine/qt/raster_tile_text.h"
#include "fixtures/engine/feature_layer.h"
#include "fixtures/engine/world_fixtures.h"
#include "genealogy/gen_database.h"
#include "genealogy_files.h"
#include "places/place_db.h"

namespace orvtool {
namespace {

using namespace orvane::engine;
// The processor time of this thread, which draws every frame: on a machine shared with other
// work the wall clock also counts the time others had the processor.
struct Clock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<Clock, duration>;
    static time_point now()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return time_point(duration(std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec));
    }
};

struct RenderOptions {
    std::string fixture;
    std::string sdb;
    std::string projection;  // empty: the atlas options' shape, else spherical
    int width = 0;
    int height = 0;
    std::optional<std::pair<double, double>> center;  // latitude, longitude
    int graticule = 0;
    bool labels = false;
    std::string out;
    int bench = 0;
    std::string genealogy;
    std::string placedb;
    std::optional<std::pair<int, int>> years;
    int connectors = 0;
    std::optional<int> distance;  // kilometres
    std::string atlas;
    std::string atlasOptions;      // an atlas options file (DefaultAtlasOptions.xml's form)
    std::string layerFile;
    std::string raster;
    std::optional<std::array<double, 4>> morph;  // west and south (degrees), degrees per pixel across and up
};

// Two integers joined by `separator`, as in "1000x700" or "1800:1900".
bool ParseIntPair(std::string_view text, char separator, int& first, int& second)
{
    const auto at = text.find(separator);
    return at != std::string_view::npos && ReadNumber(text.substr(0, at), first) &&
           ReadNumber(text.substr(at + 1), second);
}

std::optional<std::string> ParseOptions(const std::vector<std::string>& args, RenderOptions& options)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--labels") {
            options.labels = true;
            continue;
        }
        if (i + 1 >= args.size())
            return name + " needs a value";
        const std::string& value = args[++i];
        if (name == "--fixture") {
            options.fixture = value;
        } else if (name == "--layer-file") {
            options.layerFile = value;
        } else if (name == "--raster") {
            options.raster = value;
        } else if (name == "--morph") {
            std::array<double, 4> morph{};
            std::size_t from = 0;
            for (std::size_t part = 0; part < morph.size(); ++part) {
                const std::size_t comma = part + 1 < morph.size() ? value.find(',', from) : value.size();
                if (comma == std::string::npos || !ReadNumber(value.substr(from, comma - from), morph[part]))
                    return "--morph must be OFFSETX,OFFSETY,SCALEX,SCALEY in degrees and degrees per pixel";
                from = comma + 1;
            }
            options.morph = morph;
        } else if (name == "--sdb") {
            options.sdb = value;
        } else if (name == "--projection") {
            options.projection = value;
        } else if (name == "--size") {
            if (!ParseIntPair(value, 'x', options.width, options.height) || options.width < 1 ||
                options.height < 1 || options.width > 16384 || options.height > 16384)
                return "--size must be WxH with sides from 1 to 16384";
        } else if (name == "--center") {
            const auto comma = value.find(',');
            double latitude = 0, longitude = 0;
            if (comma == std::string::npos || !ReadNumber(value.substr(0, comma), latitude) ||
                !ReadNumber(value.substr(comma + 1), longitude) || std::fabs(latitude) > 90 || std::fabs(longitude) > 180)
                return "--center must be LAT,LON in degrees";
            options.center = {latitude, longitude};
        } else if (name == "--graticule") {
            if (!ReadNumber(value, options.graticule) || options.graticule < 1 || options.graticule > 90)
                return "--graticule must be a step from 1 to 90 degrees";
        } else if (name == "--out") {
            options.out = value;
        } else if (name == "--genealogy") {
            options.genealogy = value;
        } else if (name == "--atlas") {
            options.atlas = value;
        } else if (name == "--placedb") {
            options.placedb = value;
        } else if (name == "--years") {
            int from = 0, to = 0;
            if (!ParseIntPair(value, ':', from, to) || from > to)
                return "--years must be FROM:TO with FROM not after TO";
            options.years = {from, to};
        } else if (name == "--connectors") {
            if (!ReadNumber(value, options.connectors) || options.connectors < 0 || options.connectors > 100)
                return "--connectors must be a line width from 0 to 100 pixels";
        } else if (name == "--distance") {
            int kilometres = 0;
            if (!ReadNumber(value, kilometres) || kilometres < 1 || kilometres > 1000000)
                return "--distance must be a viewing distance from 1 to 1000000 km";
            options.distance = kilometres;
        } else if (name == "--options") {
            options.atlasOptions = value;
        } else if (name == "--bench") {
            if (!ReadNumber(value, options.bench) || options.bench < 1 || options.bench > 10000)
                return "--bench must be a frame count from 1 to 10000";
        } else {
            return "unknown option " + name;
        }
    }
    if (options.fixture.empty() == options.sdb.empty())
        return "give either --fixture NAME or --sdb FILE";
    if (!options.sdb.empty() && options.bench > 0)
        return "--bench times the fixtures only; give --fixture NAME";
    if (options.genealogy.empty() && (!options.placedb.empty() || options.years || options.connectors > 0))
        return "--placedb, --years and --connectors go with --genealogy FILE";
    if (!options.atlasOptions.empty() && options.sdb.empty())
        return "--options applies to a base map: give --sdb FILE";
    if (!options.genealogy.empty() && options.bench > 0)
        return "--bench does not draw genealogy";
    if (!options.atlas.empty() && (!options.genealogy.empty() || options.bench > 0))
        return "--atlas goes without --genealogy and --bench";
    if (options.morph && options.raster.empty())
        return "--morph goes with --raster FILE";
    if ((!options.layerFile.empty() || !options.raster.empty()) && (options.bench > 0 || !options.sdb.empty()))
        return "--layer-file and --raster are drawn over a --fixture, without --bench";
    if (options.width == 0)
        return "--size WxH is required";
    if (options.out.empty() && options.bench == 0)
        return "--out FILE.png is required";
    return std::nullopt;
}

// The default view: no rotation, the whole world fitted, optionally centred on a point.
void SetUpView(TGGlobe& globe, const RenderOptions& options, const char* projectionClass)
{
    globe.SetClientSize(options.width, options.height);
    TGProjector& projector = globe.Projector();
    projector.SetProjectionClass(projectionClass);
    projector.SetXRotation(0);
    projector.SetYRotation(0);
    projector.SetZRotation(0);
    globe.FitWorld();
    if (options.center)
        globe.CenterOnLL(RoundToInt32(options.center->second * GUPerDegree),
                         RoundToInt32(options.center->first * GUPerDegree));
    if (options.distance) {
        // The viewing distance is the width seen through the field of view: scale from it.
        const double distance = UnitsToGU(guKilometer, *options.distance);
        const double seen = distance * std::tan(projector.FieldOfViewAngle() * std::numbers::pi / 180.0);
        if (seen > 0)
            projector.SetScaleFactor(options.width / seen);
    }
    if (options.graticule > 0) {
        globe.Graticule().SetLongitudeStep(options.graticule);
        globe.Graticule().SetLatitudeStep(options.graticule);
        globe.Graticule().SetDrawMode(gdBehind);
    } else {
        globe.Graticule().SetDrawMode(gdNone);
    }
}

// A renderer that projects and clips but draws nothing, keeping the clipped chains: the cost
// of everything before the pixels, and the geometry the plain-painter floor draws.
class ClippingOnlyRenderer : public TGRenderer {
public:
    struct Batch {
        TGChainList Chains;
        bool Closed;
    };
    std::string_view ClassName() const override { return "ClippingOnlyRenderer"; }
    std::unique_ptr<TGRenderer> Clone() const override { return std::make_unique<ClippingOnlyRenderer>(); }
    void Clear() override {}
    void Ellipse(const TRect& rect) override
    {
        if (keep_)
            ellipses_.push_back(rect);
    }
    void Rectangle(const TRect&) override {}
    void SetPixel(int, int, TColor, std::uint8_t) override {}
    void TextOut(const TRect&, std::string_view) override {}
    TGTextExtent MeasureText(std::string_view text) override { return {static_cast<int>(text.size()) * 6, 12}; }
    void Keep(bool keep) { keep_ = keep; }
    const std::vector<Batch>& Batches() const { return batches_; }
    const std::vector<TRect>& Ellipses() const { return ellipses_; }

protected:
    void PolyPolygon(const TGChainList& chains, bool closed) override
    {
        if (keep_)
            batches_.push_back({chains, closed});
    }
    void Realize(std::uint8_t) override {}

private:
    bool keep_ = false;
    std::vector<Batch> batches_;
    std::vector<TRect> ellipses_;
};

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

// The same clipped chains drawn with nothing but a QPainter: what drawing them cannot beat.
double PainterFloor(const ClippingOnlyRenderer& clipped, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    const auto start = Clock::now();
    QPainter painter(&image);
    painter.setPen(QPen(Qt::red, 1));
    painter.setBrush(Qt::green);
    QPainterPath path;
    std::vector<QPoint> points;
    for (const auto& batch : clipped.Batches()) {
        std::size_t at = 0;
        path.clear();
        path.setFillRule(Qt::OddEvenFill);
        for (int count : batch.Chains.Counts) {
            points.clear();
            for (int i = 0; i < count; ++i)
                points.emplace_back(batch.Chains.Points[at + i].X, batch.Chains.Points[at + i].Y);
            at += static_cast<std::size_t>(count);
            if (batch.Closed)
                path.addPolygon(QPolygonF(QPolygon(QList<QPoint>(points.begin(), points.end()))));
            else
                painter.drawPolyline(points.data(), static_cast<int>(points.size()));
        }
        if (batch.Closed)
            painter.drawPath(path);
    }
    for (const TRect& rect : clipped.Ellipses())
        painter.drawEllipse(QRect(QPoint(rect.Left, rect.Top), QPoint(rect.Right - 1, rect.Bottom - 1)));
    painter.end();
    return Milliseconds(Clock::now() - start);
}

// A frame's queued titles as a plain painter draws them.
struct PlainTitle {
    QRect Box;
    QString Text;
};

std::vector<PlainTitle> QueuedTitles(const TGLabelRenderer& labels)
{
    std::vector<PlainTitle> titles;
    for (const TGLayerTitles& layer : labels.Layers())
        for (const TGTitleData& title : layer.Titles)
            titles.push_back({QRect(title.Rect.Left, title.Rect.Top, title.Rect.Right - title.Rect.Left,
                                    title.Rect.Bottom - title.Rect.Top),
                              QString::fromStdString(title.Title)});
    return titles;
}

// The same titles drawn with nothing but a QPainter, in one font and colour, each with the
// painter's own text drawing.
double PainterTitles(const std::vector<PlainTitle>& titles, const TGFont& font, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    QFont plain(QString::fromStdString(font.Name()));
    plain.setPixelSize(std::max(font.Size(), 1));
    const auto start = Clock::now();
    QPainter painter(&image);
    painter.setFont(plain);
    painter.setPen(Qt::white);
    for (const PlainTitle& title : titles)
        painter.drawText(title.Box, Qt::AlignLeft | Qt::AlignTop, title.Text);
    painter.end();
    return Milliseconds(Clock::now() - start);
}

// Puts the fixture on the globe as a layer of map objects in a memory source.
TGLayer& AddFixtureLayer(TGGlobe& globe, TGFeatureContent& content, bool labels)
{
    std::unique_ptr<TGLayer> layer = MakeFeatureLayer(globe, content.Features(), content.TitleFont());
    layer->SetShowTitles(labels);
    TGLayer& added = *layer;
    globe.RootLayer()->Layers().Add(std::move(layer));
    return added;
}

// A layer of the objects and presenters of a layer file, read as a memory source's data reader.
void AddLayerFileLayer(TGGlobe& globe, const std::string& file)
{
    auto source = std::make_unique<TGMemoryObjectSource>(&globe);
    auto reader = std::make_unique<TGLYRFileReader>(&globe);
    reader->SetFileName(file);
    source->SetDataReader(std::move(reader));
    auto layer = std::make_unique<TGLayer>(&globe);
    layer->SetName("Layer file");
    layer->SetObjectSource(std::move(source));
    globe.RootLayer()->Layers().Add(std::move(layer));
}

// A layer of one raster object placed by a linear warp.
void AddRasterLayer(TGGlobe& globe, const std::string& file, const std::array<double, 4>& morph)
{
    InstallRasterTileText();
    auto layer = std::make_unique<TGLayer>(&globe);
    layer->SetName("Raster");
    const TGRef<TGMapRaster> raster = MakeInterfaced<TGMapRaster>();
    layer->GetObjectSource().Add(TGMapObjectRef(raster));
    const TGPointLL offset = DegreesToPointLL(morph[0], morph[1]);
    raster->GetMorph().SetOffsets(offset.Longitude, offset.Latitude);
    raster->GetMorph().SetScales(morph[2] * GUPerDegree, morph[3] * GUPerDegree);
    raster->SetImageName(file);
    if (raster->IsEmpty())
        throw EGException("cannot read the image " + file);
    globe.RootLayer()->Layers().Add(std::move(layer));
}

// The time of one painted frame.
double TimedFrame(TGGlobe& globe)
{
    globe.Redraw();
    const auto start = Clock::now();
    globe.Paint();
    return Milliseconds(Clock::now() - start);
}

// The time to walk a layer's objects in the visible rectangle, the way a frame walks them.
double TimedFetch(TGLayer& layer)
{
    const auto start = Clock::now();
    std::size_t count = 0;
    layer.GetObjectSource().VisitInMER(WorldMER(), [&count](IGMapPoint&, bool&) { ++count; });
    return Milliseconds(Clock::now() - start);
}

// One round of the benchmark: each part of a frame and the plain painter's floor, timed one
// after the other within a few frames' time. A virtual machine's speed can change by half
// within a run, so a ratio is only fair between times of one round; the figures printed are
// medians over the rounds. Each part runs once untimed just before it is timed, so it finds the
// caches as warm as a run of that part alone would leave them.
struct BenchRound {
    double Titled;       // the whole frame, titles included
    double Untitled;     // the same frame without titles
    double Fetch;        // walking the layer's source
    double Clipped;      // the frame with a renderer that projects and clips but draws nothing
    double Floor;        // the clipped chains drawn by a plain painter
    double PlainTitles;  // the titled frame's titles drawn by a plain painter
};

double MedianOf(const std::vector<BenchRound>& rounds, double (*value)(const BenchRound&))
{
    std::vector<double> values;
    values.reserve(rounds.size());
    for (const BenchRound& round : rounds)
        values.push_back(value(round));
    return Median(std::move(values));
}

double OverFloor(double time, const BenchRound& round) { return round.Floor > 0 ? time / round.Floor : 0; }

int Bench(const Invocation& call, const RenderOptions& options, const char* projectionClass, TGFeatureContent& content)
{
    // Three views of the same scene: with titles, without, and projected and clipped only.
    TGGlobe titledGlobe(std::make_unique<TGDefaultRenderer>());
    SetUpView(titledGlobe, options, projectionClass);
    AddFixtureLayer(titledGlobe, content, true);
    TGGlobe untitledGlobe(std::make_unique<TGDefaultRenderer>());
    SetUpView(untitledGlobe, options, projectionClass);
    TGLayer& layer = AddFixtureLayer(untitledGlobe, content, false);
    TGGlobe clippingGlobe(std::make_unique<ClippingOnlyRenderer>());
    SetUpView(clippingGlobe, options, projectionClass);
    AddFixtureLayer(clippingGlobe, content, false);

    // A warm-up frame of each (caches, fonts and buffers); the clipping one keeps its chains
    // for the floor, and the titled one queues the titles the plain painter draws.
    TimedFrame(titledGlobe);
    TimedFrame(untitledGlobe);
    auto& keeper = static_cast<ClippingOnlyRenderer&>(clippingGlobe.Renderer());
    keeper.Keep(true);
    TimedFrame(clippingGlobe);
    keeper.Keep(false);
    const std::vector<PlainTitle> titles = QueuedTitles(*titledGlobe.LabelRenderer());

    std::vector<BenchRound> rounds;
    for (int round = 0; round < options.bench; ++round) {
        const auto warm = [](auto&& timed) {
            timed();
            return timed();
        };
        BenchRound times{};
        times.Titled = warm([&] { return TimedFrame(titledGlobe); });
        times.Untitled = warm([&] { return TimedFrame(untitledGlobe); });
        times.Fetch = warm([&] { return TimedFetch(layer); });
        times.Clipped = warm([&] { return TimedFrame(clippingGlobe); });
        times.Floor = warm([&] { return PainterFloor(keeper, options.width, options.height); });
        times.PlainTitles = warm([&] { return PainterTitles(titles, content.TitleFont(), options.width, options.height); });
        rounds.push_back(times);
    }

    const auto median = [&rounds](double (*value)(const BenchRound&)) { return MedianOf(rounds, value); };
    call.out << "frames " << options.bench << "\n";
    call.out << "clock thread_processor_time\n";
    call.out << "frame_ms " << median([](const BenchRound& r) { return r.Titled; }) << "\n";
    call.out << "fetch_ms " << median([](const BenchRound& r) { return r.Fetch; }) << "\n";
    call.out << "project_clip_ms " << median([](const BenchRound& r) { return std::max(0.0, r.Clipped - r.Fetch); }) << "\n";
    call.out << "rasterise_ms " << median([](const BenchRound& r) { return std::max(0.0, r.Untitled - r.Clipped); }) << "\n";
    call.out << "titles_ms " << median([](const BenchRound& r) { return std::max(0.0, r.Titled - r.Untitled); }) << "\n";
    call.out << "painter_floor_ms " << median([](const BenchRound& r) { return r.Floor; }) << "\n";
    // For comparison: the frame's titles drawn by a plain painter, each laid out as it is drawn.
    call.out << "painter_titles_ms " << median([](const BenchRound& r) { return r.PlainTitles; }) << "\n";
    call.out << "frame_over_floor " << median([](const BenchRound& r) { return OverFloor(r.Untitled - r.Fetch, r); }) << "\n";
    // The titled frame over the same floor, which draws no titles.
    call.out << "frame_with_titles_over_floor "
             << median([](const BenchRound& r) { return OverFloor(r.Titled - r.Fetch, r); }) << "\n";
    return 0;
}

// The genealogy drawn as one marker set of everyone's events, with what it needs alive.
struct GenealogyScene {
    std::unique_ptr<orvane::genealogy::TGenDatabase> database;
    std::unique_ptr<orvane::atlas::TOVMapItemList> list;
};

// Gives places without coordinates what the program's geocoding takes by itself from the
// gazetteer (no personal dictionary): how many it placed, how many it would leave for the user.
std::pair<std::size_t, std::size_t> Geocode(orvane::genealogy::TGenDatabase& database, const std::string& placedb)
{
    using namespace orvane::atlas;
    const orvane::places::TPlaceDB gazetteer{std::filesystem::path(placedb)};
    TPlaceSearch search;
    search.SetPlaceDB(&gazetteer);
    TGeocodingRun run;
    TGeocodingLoopSteps steps;
    steps.AddPlace = [&search, &run](const TGeocodeTarget& target) { return GeocodePlace(search, target, run); };
    const TGeocodeCounts counts = RunGeocodingLoop(GeocodeTargets(database), steps, run);
    return {counts.Gazetteer, counts.Unmatched};
}

// The program's renderer and label renderer on the globe, as the map frame has them.
void UseProgramRenderers(TGGlobe& globe)
{
    auto renderer = std::make_unique<orvane::atlas::TOVRenderer>();
    renderer->Assign(globe.Renderer());
    globe.SetRenderer(std::move(renderer));
    globe.SetLabelRenderer(std::make_unique<orvane::atlas::TOVLabelRenderer>(&globe));
}

// An atlas document open on the globe, in its own view and options.
struct AtlasScene {
    std::unique_ptr<orvane::atlas::TGlobeAtlasView> view;
    std::unique_ptr<orvane::atlas::TData> data;
};

std::optional<AtlasScene> AddAtlas(const Invocation& call, const RenderOptions& options, TGGlobe& globe)
{
    UseProgramRenderers(globe);
    AtlasScene scene;
    scene.view = std::make_unique<orvane::atlas::TGlobeAtlasView>(&globe);
    scene.data = std::make_unique<orvane::atlas::TData>(*scene.view);
    // The view as the map window shows it: on the sphere the globe stays in the middle.
    globe.Events().OnPanned = [&globe] { orvane::atlas::KeepSphereInTheMiddle(globe); };
    const orvane::atlas::TDataResult opened = scene.data->LoadFromFile(options.atlas);
    for (const std::string& error : opened.Errors)
        call.err << "orvtool render: " << error << "\n";
    if (!opened || !opened.Errors.empty())
        return std::nullopt;
    orvane::atlas::KeepSphereInTheMiddle(globe);
    for (int index = 0; index < scene.data->MapItems().Count(); ++index) {
        const orvane::atlas::TOVMapItem& item = scene.data->MapItems().Items(index);
        call.out << "set " << item.Title() << "\n";
    }
    return scene;
}

// Reads the genealogy, geocodes it and puts a marker set of everyone on the globe, whose
// renderer and label renderer become the program's own.
std::optional<GenealogyScene> AddGenealogy(const Invocation& call, const RenderOptions& options, TGGlobe& globe)
{
    GenealogyScene scene;
    scene.database = ImportGenealogyFile(options.genealogy, "render", call.err);
    if (!scene.database)
        return std::nullopt;
    if (!options.placedb.empty()) {
        const auto [found, missing] = Geocode(*scene.database, options.placedb);
        call.out << "geocoded " << found << " places, " << missing << " not found\n";
    }
    UseProgramRenderers(globe);
    scene.list = std::make_unique<orvane::atlas::TOVMapItemList>(scene.database.get(), &globe);
    auto& set = scene.list->AddItem<orvane::atlas::TOVGenealogyMarkers>();
    set.SetTitle("Everyone");
    set.AllPeople = true;
    set.AllEventTypes = true;
    set.SymbolArtist().ConnectorSize = options.connectors;
    set.Rebuild();
    if (options.years) {
        scene.list->FilterMinYear = options.years->first;
        scene.list->FilterMaxYear = options.years->second;
    }
    call.out << "symbols " << set.SymbolLayer().GetObjectSource().GetObjectCount() << "\n";
    call.out << "connectors " << set.ConnectorLayer().GetObjectSource().GetObjectCount() << "\n";
    return scene;
}

// Reads an atlas options file as the program reads its default options; nothing when it cannot.
std::optional<orvane::atlas::TAtlasOptions> ReadAtlasOptions(const Invocation& call, const std::string& fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        call.err << "orvtool render: cannot read the options file " << fileName << "\n";
        return std::nullopt;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    orvane::atlas::TAtlasOptions read;
    try {
        read.LoadFromBytes(bytes);
    } catch (const std::exception& error) {
        call.err << "orvtool render: " << fileName << ": " << error.what() << "\n";
        return std::nullopt;
    }
    return read;
}

orvane::atlas::TMapShape ShapeOfProjection(std::string_view projectionClass)
{
    if (projectionClass == TGMercatorPrj::kClassName)
        return orvane::atlas::msMercator;
    if (projectionClass == TGCartesianPrj::kClassName)
        return orvane::atlas::msCartesian;
    return orvane::atlas::msSpherical;
}

const char* ProjectionOfShape(orvane::atlas::TMapShape shape)
{
    switch (shape) {
    case orvane::atlas::msMercator: return TGMercatorPrj::kClassName;
    case orvane::atlas::msCartesian: return TGCartesianPrj::kClassName;
    default: return TGSphericalPrj::kClassName;
    }
}

bool SavePicture(const Invocation& call, TGGlobe& globe, const std::string& out)
{
    globe.Redraw();
    globe.Paint();
    auto& renderer = static_cast<TGQtRenderer&>(globe.Renderer());
    try {
        WritePngFile(renderer.Image(), out);
    } catch (const std::exception& error) {
        call.err << "orvtool render: " << error.what() << "\n";
        return false;
    }
    call.out << out << "\n";
    return true;
}

// Draws every layer of a spatial database with the presenters stored with it, each base-map
// layer only within its default zoom range.
int RenderDatabase(const Invocation& call, const RenderOptions& options, const char* projectionClass)
{
    if (!std::filesystem::is_regular_file(options.sdb)) {
        call.err << "orvtool render: no database file " << options.sdb << "\n";
        return 1;
    }
    std::optional<orvane::atlas::TAtlasOptions> atlasOptions;
    if (!options.atlasOptions.empty()) {
        if (!(atlasOptions = ReadAtlasOptions(call, options.atlasOptions)))
            return 1;
        // A projection named on the command line wins over the options' shape.
        if (options.projection.empty())
            projectionClass = ProjectionOfShape(atlasOptions->Shape);
        else
            atlasOptions->Shape = ShapeOfProjection(projectionClass);
    }
    EnsureGuiApplication("orvtool");
    try {
        // Declared first so it outlives the globe's layers, whose sources read from it.
        TGSpatialDatabase database;
        database.SetReadOnly(true);
        database.SetDataSourceName(options.sdb);
        database.SetActive(true);
        std::unique_ptr<TGRenderer> renderer;
        if (atlasOptions)
            renderer = std::make_unique<orvane::atlas::TOVRenderer>();
        else
            renderer = std::make_unique<TGDefaultRenderer>();
        TGGlobe globe(std::move(renderer));
        SetUpView(globe, options, projectionClass);
        SyncDatabaseLayers(globe, database);
        if (atlasOptions) {
            // The options' layers, fading for this view, colours and graticule; a graticule
            // step named on the command line still draws.
            atlasOptions->ApplyToGlobe(globe);
            if (options.graticule > 0)
                globe.Graticule().SetDrawMode(gdBehind);
            globe.Events().OnRender = [&globe, &atlasOptions] { atlasOptions->DrawScaleLegend(globe); };
        } else {
            basemap::ApplyDefaultZoomRanges(*globe.RootLayer());
        }
        const TGLayerStore& layers = globe.RootLayer()->Layers();
        for (int i = 0; i < layers.GetCount(); ++i)
            layers.GetLayer(i).SetShowTitles(options.labels);
        std::optional<GenealogyScene> scene;
        if (!options.genealogy.empty() && !(scene = AddGenealogy(call, options, globe)))
            return 1;
        std::optional<AtlasScene> atlasScene;
        if (!options.atlas.empty() && !(atlasScene = AddAtlas(call, options, globe)))
            return 1;
        return SavePicture(call, globe, options.out) ? 0 : 1;
    } catch (const std::exception& error) {
        call.err << "orvtool render: " << error.what() << "\n";
        return 1;
    }
}

int Render(const Invocation& call)
{
    RenderOptions options;
    if (const auto error = ParseOptions(call.args, options)) {
        call.err << "orvtool render: " << *error << "\n";
        return 2;
    }
    const char* projectionClass = ProjectionClassOf(options.projection.empty() ? "spherical" : options.projection);
    if (!projectionClass) {
        call.err << "orvtool render: --projection must be spherical, mercator or cartesian\n";
        return 2;
    }
    if (!options.sdb.empty())
        return RenderDatabase(call, options, projectionClass);
    std::unique_ptr<TGFeatureContent> content =
        options.fixture == "world-test" ? MakeWorldTestContent() : MakeBenchContent(options.fixture);
    if (!content) {
        call.err << "orvtool render: unknown fixture " << options.fixture
                 << " (world-test, bench-polygons, bench-lines, bench-symbols)\n";
        return 2;
    }
    content->SetTitlesShown(options.labels);
    EnsureGuiApplication("orvtool");
    try {
        if (options.bench > 0)
            return Bench(call, options, projectionClass, *content);
        TGGlobe globe(std::make_unique<TGDefaultRenderer>());
        SetUpView(globe, options, projectionClass);
        AddFixtureLayer(globe, *content, options.labels);
        if (!options.layerFile.empty())
            AddLayerFileLayer(globe, options.layerFile);
        if (!options.raster.empty())
            AddRasterLayer(globe, options.raster, options.morph.value_or(std::array<double, 4>{-180, -90, 0.1, 0.1}));
        std::optional<GenealogyScene> scene;
        if (!options.genealogy.empty() && !(scene = AddGenealogy(call, options, globe)))
            return 1;
        std::optional<AtlasScene> atlasScene;
        if (!options.atlas.empty() && !(atlasScene = AddAtlas(call, options, globe)))
            return 1;
        return SavePicture(call, globe, options.out) ? 0 : 1;
    } catch (const std::exception& error) {
        call.err << "orvtool render: " << error.what() << "\n";
        return 1;
    }
}

const CommandRegistration renderCommand{QtCommand("render", Render)};

}  // namespace
}  // namespace orvtool
