/*
 * Maps the class names that files store to factories that make empty shapes, so the reader can
 * rebuild a shape from its name. The single registry is built on first use with the component's
 * nine classes, and RegisterPublisherShapes adds three more to the same instance. A name can be
 * registered once; later attempts fail and keep the first factory.
 */
#include "publisher/core/dtp_shape_registry.h"

#include "publisher/core/dtp_group_shape.h"
#include "publisher/core/dtp_picture_shapes.h"
#include "publisher/core/dtp_polygon_shape.h"
#include "publisher/core/dtp_speech_bubble.h"
#include "publisher/core/dtp_symbol_shapes.h"
#include "publisher/core/dtp_text_shape.h"

namespace orvane::publisher {
namespace {

template <class Shape>
void RegisterClass(TdtpShapeRegistry& registry)
{
    // A captureless lambda per class; each call of the factory makes a fresh default-constructed
    // shape.
    registry.Register(Shape::kClassName, [] { return std::make_unique<Shape>(); });
}

}  // namespace

TdtpShapeRegistry& TdtpShapeRegistry::Instance()
{
    static TdtpShapeRegistry registry;
    return registry;
}

TdtpShapeRegistry::TdtpShapeRegistry()
{
    RegisterClass<TdtpTextShape>(*this);
    RegisterClass<TdtpMemoShape>(*this);
    RegisterClass<TdtpLineShape>(*this);
    RegisterClass<TdtpRectangleShape>(*this);
    RegisterClass<TdtpEllipseShape>(*this);
    RegisterClass<TdtpRoundRectShape>(*this);
    RegisterClass<TdtpBitmapShape>(*this);
    RegisterClass<TdtpExposedMetafile>(*this);
    RegisterClass<TdtpGroupShape>(*this);
}

bool TdtpShapeRegistry::Register(std::string_view className, Factory factory)
{
    // emplace leaves an existing entry untouched and reports false, so repeated calls of
    // RegisterPublisherShapes change nothing.
    return factories_.emplace(std::string(className), std::move(factory)).second;
}

bool TdtpShapeRegistry::Contains(std::string_view className) const
{
    return factories_.find(className) != factories_.end();
}

std::unique_ptr<TdtpShape> TdtpShapeRegistry::Create(std::string_view className) const
{
    // The transparent comparator lets the lookup take the string_view directly; an unknown name
    // yields nullptr rather than calling a factory.
    const auto found = factories_.find(className);
    return found == factories_.end() ? nullptr : found->second();
}

void RegisterPublisherShapes()
{
    auto& registry = TdtpShapeRegistry::Instance();
    RegisterClass<TdtpSpeechBubble>(registry);
    RegisterClass<TdtpTriangleShape>(registry);
    RegisterClass<TdtpDiamondShape>(registry);
}

}  // namespace orvane::publisher
