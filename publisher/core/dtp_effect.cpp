/*
 * Turns a shadow effect's two offsets into named number texts for the file and reads them back,
 * and builds an effect from a class name so the file reader can restore the effects it finds.
 */
#include "publisher/core/dtp_effect.h"

#include "publisher/core/dtp_shape.h"
#include "publisher/core/dtp_values.h"

namespace orvane::publisher {

std::vector<std::pair<std::string, std::string>> TdtpShadowEffect::Values() const
{
    return {{"DeltaX", FormatNumber(DeltaX)}, {"DeltaY", FormatNumber(DeltaY)}};
}

bool TdtpShadowEffect::SetValue(std::string_view name, std::string_view text)
{
    // A text that cannot be read gives 1, the field's default; the offsets are kept within plus or
    // minus kMaxShapeSize.
    if (name == "DeltaX")
        DeltaX = ParseNumber(text, 1, -kMaxShapeSize, kMaxShapeSize);
    else if (name == "DeltaY")
        DeltaY = ParseNumber(text, 1, -kMaxShapeSize, kMaxShapeSize);
    else
        return false;
    return true;
}

std::unique_ptr<TdtpEffect> CreateEffect(std::string_view className)
{
    // The shadow is the only class this knows; any other name gives null, and the file reader then
    // skips that effect element without a warning.
    if (className == TdtpShadowEffect::kClassName)
        return std::make_unique<TdtpShadowEffect>();
    return nullptr;
}

}  // namespace orvane::publisher
