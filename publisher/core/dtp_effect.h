#pragma once

// Effects that text, polygon and picture shapes carry. The only kind is the shadow: the shape
// drawn once more in grey behind itself, moved by DeltaX and DeltaY millimetres.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvane::publisher {

class TdtpEffect {
public:
    virtual ~TdtpEffect() = default;
    virtual std::string_view ClassName() const = 0;
    virtual std::unique_ptr<TdtpEffect> Clone() const = 0;
    // Name and text of each value, in the order the file writes them.
    virtual std::vector<std::pair<std::string, std::string>> Values() const = 0;
    // Sets a value from its text; a bad text gives the default. False for an unknown name.
    virtual bool SetValue(std::string_view name, std::string_view text) = 0;
};

class TdtpShadowEffect : public TdtpEffect {
public:
    static constexpr std::string_view kClassName = "TdtpShadowEffect";

    TdtpShadowEffect() = default;
    TdtpShadowEffect(double deltaX, double deltaY) : DeltaX(deltaX), DeltaY(deltaY) {}

    double DeltaX = 1;  // mm
    double DeltaY = 1;  // mm

    std::string_view ClassName() const override { return kClassName; }
    std::unique_ptr<TdtpEffect> Clone() const override { return std::make_unique<TdtpShadowEffect>(*this); }
    std::vector<std::pair<std::string, std::string>> Values() const override;
    bool SetValue(std::string_view name, std::string_view text) override;
};

// A new effect of a class name, or nothing for an unknown one.
std::unique_ptr<TdtpEffect> CreateEffect(std::string_view className);

}  // namespace orvane::publisher
