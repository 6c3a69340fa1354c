#pragma once

// TGDataLink: how a map object reaches its stored record. The spatial database supplies the
// concrete link; map objects only read and write the record's fields through this interface, so
// they do not depend on the database.

#include <cstdint>
#include <string>

#include "engine/core/base/root.h"
#include "engine/core/geometry/mer.h"
#include "engine/core/geometry/point_ll.h"

namespace orvane::engine {

class TGStream;

// The record kinds a map object writes.
enum class TGMapObjectKind : std::uint8_t { Point = 0, Poly = 1, Raster = 2 };

class TGDataLink : public TGRoot {
public:
    virtual TGPointLL GetCentroid() = 0;
    virtual void SetCentroid(const TGPointLL& centroid) = 0;
    virtual double GetDateTime() = 0;
    virtual void SetDateTime(double value) = 0;
    virtual TGMER GetMER() = 0;
    virtual void SetMER(const TGMER& mer) = 0;
    // 0 for a record that is not stored yet.
    virtual std::uint32_t GetID() = 0;
    virtual std::uint8_t GetKind() = 0;
    virtual void SetKind(std::uint8_t kind) = 0;
    virtual std::int32_t GetPresenterID() = 0;
    virtual void SetPresenterID(std::int32_t id) = 0;
    virtual std::string GetCSL() = 0;
    virtual void SetCSL(const std::string& text) = 0;
    virtual std::uint8_t GetState() = 0;
    virtual void SetState(std::uint8_t state) = 0;
    virtual std::string GetUserID() = 0;
    virtual void SetUserID(const std::string& text) = 0;
    virtual void Write() = 0;
    virtual void Read() = 0;
    // Removes the stored record for good.
    virtual void Delete() = 0;
    // Rewinds the stream and fills it with the record's chain data (nothing when it has none).
    virtual void ReadChains(TGStream& stream) = 0;
    virtual void WriteChains(TGStream& stream) = 0;

    // Forgets the pending changes without writing them.
    virtual void Clear() { Modified = false; }
    // Writes the record when it was changed.
    virtual void Post()
    {
        if (Modified)
            Write();
        Modified = false;
    }

    bool Modified = false;
};

}  // namespace orvane::engine
