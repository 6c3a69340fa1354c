#pragma once

// TdtpShape: one thing on a publisher page. A shape has a box in millimetres relative to its
// owner (the page, or the group it belongs to), named properties whose text form is what the file
// stores and what undo replays, optional effects, handles for editing, and a hit test.
//
// Invariants: every property change goes through Change(), which tells the document before the
// value changes (so it can record the old text for undo and repaint the old area) and after it
// (so it marks itself modified and the shape rebuilds what depends on the value). A shape that
// belongs to no document records nothing, which is how the reader fills new shapes.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/drawing/color.h"
#include "publisher/core/dtp_effect.h"
#include "publisher/core/dtp_geometry.h"

namespace orvane::publisher {

using engine::TColor;

class TdtpDocument;
class TdtpGroupShape;
class TdtpPage;
class TdtpShape;
class TdtpShapeList;

// Limits of values read from outside (files, the clipboard, undo texts): anything beyond reads as
// the property's default.
inline constexpr double kMaxShapeSize = 2400;      // mm, widths and heights
inline constexpr double kMaxShapePosition = 4800;  // mm, either sign, positions and anchors
inline constexpr std::size_t kMaxTextLength = 1 << 20;

// Handle kinds: the eight sizing handles clockwise from the top-left corner, the two ends of a
// line, and the anchor of a speech bubble's tail.
enum TdtpHandleKind : int {
    hkTopLeft = 1,
    hkTop = 2,
    hkTopRight = 3,
    hkRight = 4,
    hkBottomRight = 5,
    hkBottom = 6,
    hkBottomLeft = 7,
    hkLeft = 8,
    hkLineStart = 9,
    hkLineEnd = 10,
    hkAnchor = 11,
};

struct TdtpHandle {
    int Kind = 0;
    TdtpPoint Position;  // on the page, mm
};

// One named property of a shape class: reads the value as text, or sets it from text (a text that
// is not a valid value sets the property's default).
struct TdtpProperty {
    std::string_view Name;
    std::string (*Get)(const TdtpShape&);
    void (*Set)(TdtpShape&, std::string_view);
};

// Capability flags of the component's shapes (resizing, moving, ...), kept as one number.
inline constexpr unsigned kRectangleCapabilities = 65501;
inline constexpr unsigned kEllipseCapabilities = 65500;

class TdtpShape {
public:
    virtual ~TdtpShape();
    TdtpShape(const TdtpShape&) = delete;
    TdtpShape& operator=(const TdtpShape&) = delete;

    // The class name the file stores and the registry knows.
    virtual std::string_view ClassName() const = 0;
    virtual unsigned Capabilities() const { return kRectangleCapabilities; }

    // --- Box, relative to the owner ---
    double Left() const { return bounds_.Left; }
    double Top() const { return bounds_.Top; }
    double Width() const { return bounds_.Width; }
    double Height() const { return bounds_.Height; }
    const TdtpRect& Bounds() const { return bounds_; }
    void SetLeft(double value);
    void SetTop(double value);
    void SetWidth(double value);
    void SetHeight(double value);
    void SetBounds(const TdtpRect& bounds);
    // The box on the page: the owners' offsets added.
    TdtpRect PageBounds() const;
    // Sets the box as the user's sizing does; groups scale their children with it.
    virtual void ResizeTo(const TdtpRect& bounds);

    // --- Properties by name ---
    // Every property of the class, the base class's first, in the order the file writes them.
    std::vector<const TdtpProperty*> Properties() const;
    const TdtpProperty* FindProperty(std::string_view name) const;
    // The value's text, or nothing for a name the class does not have.
    std::optional<std::string> GetProperty(std::string_view name) const;
    // Sets the value from its text (undo and redo replay, the reader); false for an unknown name.
    virtual bool SetProperty(std::string_view name, std::string_view text);

    // --- Effects (text, polygon and picture shapes take them) ---
    virtual bool AcceptsEffects() const { return false; }
    const std::vector<std::unique_ptr<TdtpEffect>>& Effects() const { return effects_; }
    // Adds an effect; false (and the effect dropped) when the shape takes none.
    bool AddEffect(std::unique_ptr<TdtpEffect> effect);
    const TdtpShadowEffect* Shadow() const;
    // Adds a shadow of DeltaX 1 and DeltaY 1, or removes the shadow; a shape that already matches
    // is left alone. One undo step of the shape's file form.
    void SetShadow(bool on);

    // --- Editing ---
    // The handles on the page, sizing handles first.
    virtual std::vector<TdtpHandle> CreateHandles() const;
    // Moves handle `index` of CreateHandles() to a page position.
    virtual void MoveHandle(int index, TdtpPoint pagePosition);
    // The user has dragged the rectangle of a new shape, in owner coordinates, from (Left, Top)
    // to (Right, Bottom); the box becomes the rectangle with its corners in order.
    virtual void InsertRectFinished(const TdtpEdges& rect);
    // Whether a page position lies on the shape, within `tolerance` millimetres.
    virtual bool HitTest(TdtpPoint pagePosition, double tolerance) const;

    // --- Owners ---
    TdtpShapeList* Owner() const { return owner_; }
    TdtpGroupShape* ParentGroup() const;
    TdtpPage* Page() const;
    TdtpDocument* Document() const;
    // Position in the owner's stacking order, -1 without an owner.
    int IndexInOwner() const;

    // Set by the owner list only.
    void SetOwner(TdtpShapeList* owner) { owner_ = owner; }

protected:
    TdtpShape() = default;

    // The class's own properties; derived classes append theirs after calling the base.
    virtual void CollectProperties(std::vector<const TdtpProperty*>& properties) const;

    // Makes the changes made while it lives one undo step of the shape's document (if any).
    class UndoStep {
    public:
        explicit UndoStep(const TdtpShape& shape);
        ~UndoStep();
        UndoStep(const UndoStep&) = delete;
        UndoStep& operator=(const UndoStep&) = delete;

    private:
        TdtpDocument* document_;
    };

    // Stores `value` when it differs: tells the document of the coming change (undo entry with
    // the old text), stores, marks the shape changed. Returns whether it changed.
    // What the change sets off (a text sizing itself) belongs to the same undo step.
    template <class T>
    bool Change(std::string_view name, T& field, const T& value)
    {
        if (field == value)
            return false;
        const UndoStep step(*this);
        Changing(name);
        field = value;
        Changed();
        return true;
    }
    void Changing(std::string_view name);
    void Changed();

    // Recomputes what depends on the values (outlines); called after every change.
    virtual void Rebuild() {}
    // Changes the shape without undo (structural steps record the whole shape themselves).
    void ReplaceEffects(std::vector<std::unique_ptr<TdtpEffect>> effects);

private:

    TdtpRect bounds_;
    std::vector<std::unique_ptr<TdtpEffect>> effects_;
    TdtpShapeList* owner_ = nullptr;
};

// Stacking order of a page or group: the first shape lies at the bottom.
class TdtpShapeList {
public:
    TdtpShapeList(TdtpPage* page, TdtpGroupShape* group) : page_(page), group_(group) {}
    TdtpShapeList(const TdtpShapeList&) = delete;
    TdtpShapeList& operator=(const TdtpShapeList&) = delete;

    int Count() const { return static_cast<int>(shapes_.size()); }
    bool Empty() const { return shapes_.empty(); }
    TdtpShape& operator[](int index) const { return *shapes_[static_cast<std::size_t>(index)]; }
    int IndexOf(const TdtpShape* shape) const;
    auto begin() const { return shapes_.begin(); }
    auto end() const { return shapes_.end(); }

    // Inserts at `index` (clamped to 0..Count) and returns the shape.
    TdtpShape& Insert(int index, std::unique_ptr<TdtpShape> shape);
    std::unique_ptr<TdtpShape> Take(int index);
    void Move(int from, int to);
    void Clear() { shapes_.clear(); }

    TdtpPage* Page() const;
    TdtpGroupShape* Group() const { return group_; }

private:
    TdtpPage* page_;
    TdtpGroupShape* group_;
    std::vector<std::unique_ptr<TdtpShape>> shapes_;
};

}  // namespace orvane::publisher
