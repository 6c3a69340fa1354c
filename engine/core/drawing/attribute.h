#pragma once

// TGAttribute: the common base of pens, brushes and fonts. Its change stamp tells a renderer
// whether its own copy of an attribute is current, so presenters can hand the same attribute
// to the renderer for every object at no cost. How an attribute becomes a drawing object of the
// graphics layer is the renderer's business; it keys its cache on the stamp.

#include <cstdint>
#include <functional>

#include "engine/core/base/root.h"

namespace orvane::engine {

class TGAttribute : public TGENVPersistent {
public:
    using ChangeHandler = std::function<void(TGAttribute&)>;

    ~TGAttribute() override = default;

    // 0 for a fresh attribute; every change takes the next value of one process-wide counter.
    std::int32_t ChangeStamp() const { return changeStamp_; }
    bool Modified() const { return modified_; }

    // True: marks the attribute changed (new stamp, then the change handler). False only
    // clears the modified flag.
    void SetModified(bool modified);

    void SetOnChange(ChangeHandler handler) { onChange_ = std::move(handler); }

    virtual bool Equals(const TGAttribute& other) const = 0;

protected:
    TGAttribute() = default;
    // Copies keep their own handler: a renderer's copy must not call the source's owner.
    TGAttribute(const TGAttribute& other)
        : TGENVPersistent(other), changeStamp_(other.changeStamp_), modified_(other.modified_)
    {
    }
    TGAttribute& operator=(const TGAttribute& other)
    {
        changeStamp_ = other.changeStamp_;
        modified_ = other.modified_;
        return *this;
    }

    // Property writers store a new value and mark the attribute changed; the same value again
    // costs nothing and keeps the stamp.
    template <typename T>
    void ChangeField(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        SetModified(true);
    }

    // For a renderer's copy, which must carry the stamp of the attribute it copied.
    void AdoptStamp(std::int32_t stamp) { changeStamp_ = stamp; }

private:
    std::int32_t changeStamp_ = 0;
    bool modified_ = false;
    ChangeHandler onChange_;
};

}  // namespace orvane::engine
