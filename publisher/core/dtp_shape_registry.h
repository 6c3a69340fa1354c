#pragma once

// The shape registry: the reader finds shape classes here by the class name a file stores. The
// component's own shapes (text, memo, line, rectangle, ellipse, rounded rectangle, bitmap,
// metafile, group) are always there; the program's own shapes come in through
// RegisterPublisherShapes().

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "publisher/core/dtp_shape.h"

namespace orvane::publisher {

class TdtpShapeRegistry {
public:
    using Factory = std::function<std::unique_ptr<TdtpShape>()>;

    // The process's registry.
    static TdtpShapeRegistry& Instance();

    // False, and the earlier registration kept, when the name is already registered.
    bool Register(std::string_view className, Factory factory);
    bool Contains(std::string_view className) const;
    // A new shape of the class, or nothing for a name not registered.
    std::unique_ptr<TdtpShape> Create(std::string_view className) const;

private:
    TdtpShapeRegistry();
    std::map<std::string, Factory, std::less<>> factories_;
};

// Registers TdtpSpeechBubble, TdtpTriangleShape and TdtpDiamondShape, once however often it is
// called, so that documents holding them load.
void RegisterPublisherShapes();

}  // namespace orvane::publisher
