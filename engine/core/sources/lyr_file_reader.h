#pragma once

// TGLYRFileReader: reads layer files in the binary LYR format (versions 0x300 to 0x500) into
// map points, polys, presenters and metadata. A header of sections (metadata, presenter XML,
// column names, presenter records) is followed by blocks of objects of one class each.
//
// Every count in the file is bounded by the bytes left: once the typed reader runs short, the
// walk ends after the record being read, so a damaged or cut file gives what it holds and never
// loops or allocates for more.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/objects/data_reader.h"

namespace orvane::engine {

class TGBrush;
class TGFileReadStream;
class TGFont;
class TGPen;
class TGPresenter;
class TGStreamReader;

class TGLYRFileReader : public TGFileDataReader {
public:
    static constexpr const char* kClassName = "TGLYRFileReader";
    static constexpr std::uint16_t kFirstVersion = 0x300;
    static constexpr std::uint16_t kLastVersion = 0x500;

    explicit TGLYRFileReader(TGGlobeContext* globe);
    ~TGLYRFileReader() override;

    std::string_view ClassName() const override { return kClassName; }

    // Opens the file for reading; false when it does not exist or cannot be opened.
    bool Open() override;
    bool Close() override;
    double Position() override;
    // Throws EGException "Invalid File Version %X in %s" for a version outside 0x300 to 0x500.
    bool ReadHeader() override;
    // Throws EGException "No Read method for class: " and the tag for a block of an unknown class.
    TGMapObjectRef ReadObject() override;

    // The version of the open file (0 before a header was read).
    std::uint16_t Version() const { return version_; }
    // Whether the last walk ended because the file ended inside a record or held counts its
    // bytes could not, rather than at a count of 0.
    bool EndedShort() const { return endedShort_; }

    // The object class a block tag is read as ("TGMapPoint" or "TGMapPoly"), or empty for a tag
    // that is not an object class. Tags compare without regard to case.
    static std::string ObjectClassOfTag(std::string_view tag);

private:
    using PresenterReader = std::unique_ptr<TGPresenter> (TGLYRFileReader::*)();
    using ObjectReader = TGMapObjectRef (TGLYRFileReader::*)();

    static PresenterReader presenterReaderFor(std::string_view tag);
    static ObjectReader objectReaderFor(std::string_view tag);

    std::unique_ptr<TGPresenter> readPointPresenter();
    // A poly or polygon presenter: both store a header, a pen and a brush.
    template <class FilledPresenter>
    std::unique_ptr<TGPresenter> readFilledPresenter();
    std::unique_ptr<TGPresenter> readPolylinePresenter();
    TGMapObjectRef readMapPoint();
    TGMapObjectRef readMapPoly();

    void readPresenterHeader(TGPresenter& presenter);
    void readFont(TGFont& font);
    void readPen(TGPen& pen);
    void readBrush(TGBrush& brush);
    // Reads the object header into the object; returns the object flags.
    std::uint16_t readObjectHeader(IGMapPoint& object);
    void readChains(IGMapPoly& poly, std::uint16_t flags);
    void readOldChains(TGChainStore& chains, std::uint16_t flags);
    std::string readObjectText();
    void readMetaData(const std::string& text);
    // Whether the data ran out: the walk then ends.
    bool exhausted() const;

    std::uint16_t version_ = 0;
    std::unique_ptr<TGFileReadStream> file_;
    std::unique_ptr<TGStreamReader> reader_;
    std::int64_t blockCount_ = 0;
    ObjectReader objectReader_ = nullptr;
    bool ended_ = false;
    bool endedShort_ = false;
};

// Registers the reader under its class name as "LYR File Reader".
void RegisterLYRFileReader();

}  // namespace orvane::engine
