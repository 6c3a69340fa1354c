/*
 * Holds the shape base: bounds setters that clamp each value and report it through Change, a table
 * of named text properties that subclasses extend, effects with a single shadow toggle, and sizing
 * handles that turn page positions back into owner coordinates. Shapes reach their page and
 * document through the shape list that owns them, and UndoStep brackets several changes into one
 * undo group. TdtpShapeList owns its shapes and sets each one's owner on insert and take.
 */
#include "publisher/core/dtp_shape.h"

#include <algorithm>
#include <array>

#include "publisher/core/dtp_document.h"
#include "publisher/core/dtp_group_shape.h"
#include "publisher/core/dtp_page.h"
#include "publisher/core/dtp_values.h"

namespace orvane::publisher {
namespace {

const std::array<TdtpProperty, 4> kBoundsProperties{{
    {"Left", [](const TdtpShape& shape) { return FormatNumber(shape.Left()); },
     [](TdtpShape& shape, std::string_view text) {
         // Positions may be negative, within plus or minus kMaxShapePosition; sizes are limited to
         // 0..kMaxShapeSize.
         shape.SetLeft(ParseNumber(text, 0, -kMaxShapePosition, kMaxShapePosition));
     }},
    {"Top", [](const TdtpShape& shape) { return FormatNumber(shape.Top()); },
     [](TdtpShape& shape, std::string_view text) {
         shape.SetTop(ParseNumber(text, 0, -kMaxShapePosition, kMaxShapePosition));
     }},
    {"Width", [](const TdtpShape& shape) { return FormatNumber(shape.Width()); },
     [](TdtpShape& shape, std::string_view text) { shape.SetWidth(ParseNumber(text, 0, 0, kMaxShapeSize)); }},
    {"Height", [](const TdtpShape& shape) { return FormatNumber(shape.Height()); },
     [](TdtpShape& shape, std::string_view text) { shape.SetHeight(ParseNumber(text, 0, 0, kMaxShapeSize)); }},
}};

double Clamp(double value, double limit)
{
    // Non-finite values become 0 before clamping.
    return std::isfinite(value) ? std::clamp(value, -limit, limit) : 0;
}

}  // namespace

TdtpShape::~TdtpShape() = default;

void TdtpShape::SetLeft(double value)
{
    Change("Left", bounds_.Left, Clamp(value, kMaxShapePosition));
}

void TdtpShape::SetTop(double value)
{
    Change("Top", bounds_.Top, Clamp(value, kMaxShapePosition));
}

void TdtpShape::SetWidth(double value)
{
    // A negative width becomes 0; the box never has a negative size.
    Change("Width", bounds_.Width, std::max(0.0, Clamp(value, kMaxShapeSize)));
}

void TdtpShape::SetHeight(double value)
{
    Change("Height", bounds_.Height, std::max(0.0, Clamp(value, kMaxShapeSize)));
}

void TdtpShape::SetBounds(const TdtpRect& bounds)
{
    // Groups the four field changes into one undo step.
    const UndoStep step(*this);
    SetLeft(bounds.Left);
    SetTop(bounds.Top);
    SetWidth(bounds.Width);
    SetHeight(bounds.Height);
}

void TdtpShape::ResizeTo(const TdtpRect& bounds)
{
    // The plain resize just sets the box; groups override it to scale their children.
    SetBounds(bounds);
}

TdtpRect TdtpShape::PageBounds() const
{
    TdtpRect result = bounds_;
    // Adds each enclosing group's top-left corner. Example: a child at (2, 3) in a group at (10,
    // 10) inside a group at (5, 0) is at (17, 13) on the page.
    for (const TdtpGroupShape* group = ParentGroup(); group != nullptr; group = group->ParentGroup()) {
        result.Left += group->Left();
        result.Top += group->Top();
    }
    return result;
}

void TdtpShape::CollectProperties(std::vector<const TdtpProperty*>& properties) const
{
    for (const auto& property : kBoundsProperties)
        properties.push_back(&property);
}

std::vector<const TdtpProperty*> TdtpShape::Properties() const
{
    std::vector<const TdtpProperty*> properties;
    // The virtual call collects the base's properties first and each subclass's after them, so
    // every name lookup sees the full chain.
    CollectProperties(properties);
    return properties;
}

const TdtpProperty* TdtpShape::FindProperty(std::string_view name) const
{
    // Builds a fresh list and searches it linearly on each call; the first property with the name
    // wins.
    for (const TdtpProperty* property : Properties())
        if (property->Name == name)
            return property;
    return nullptr;
}

std::optional<std::string> TdtpShape::GetProperty(std::string_view name) const
{
    const TdtpProperty* property = FindProperty(name);
    if (property == nullptr)
        return std::nullopt;
    return property->Get(*this);
}

bool TdtpShape::SetProperty(std::string_view name, std::string_view text)
{
    const TdtpProperty* property = FindProperty(name);
    // Unknown names return false and change nothing.
    if (property == nullptr)
        return false;
    property->Set(*this, text);
    return true;
}

bool TdtpShape::AddEffect(std::unique_ptr<TdtpEffect> effect)
{
    // A shape that does not accept effects, or a null effect, leaves the list unchanged.
    if (!AcceptsEffects() || effect == nullptr)
        return false;
    effects_.push_back(std::move(effect));
    return true;
}

const TdtpShadowEffect* TdtpShape::Shadow() const
{
    for (const auto& effect : effects_)
        if (const auto* shadow = dynamic_cast<const TdtpShadowEffect*>(effect.get()))
            return shadow;
    return nullptr;
}

void TdtpShape::SetShadow(bool on)
{
    // Returns early when the shadow is already as asked, so no undo step or change report is made.
    if (!AcceptsEffects() || (Shadow() != nullptr) == on)
        return;
    const UndoStep step(*this);
    if (TdtpDocument* document = Document())
        document->RecordShapeReplace(*this);
    std::vector<std::unique_ptr<TdtpEffect>> effects;
    // Keeps every non-shadow effect in its order; moved-from entries are dropped when effects_ is
    // replaced.
    for (auto& effect : effects_)
        if (dynamic_cast<TdtpShadowEffect*>(effect.get()) == nullptr)
            effects.push_back(std::move(effect));
    if (on)
        effects.push_back(std::make_unique<TdtpShadowEffect>(1, 1));
    ReplaceEffects(std::move(effects));
    Changed();
}

void TdtpShape::ReplaceEffects(std::vector<std::unique_ptr<TdtpEffect>> effects)
{
    effects_ = std::move(effects);
}

std::vector<TdtpHandle> TdtpShape::CreateHandles() const
{
    const TdtpRect box = PageBounds();
    const double midX = box.Left + box.Width / 2;
    const double midY = box.Top + box.Height / 2;
    // Eight handles clockwise from the top-left corner; MoveHandle reads a handle's kind from this
    // list by index.
    return {{hkTopLeft, {box.Left, box.Top}},       {hkTop, {midX, box.Top}},
            {hkTopRight, {box.Right(), box.Top}},   {hkRight, {box.Right(), midY}},
            {hkBottomRight, {box.Right(), box.Bottom()}}, {hkBottom, {midX, box.Bottom()}},
            {hkBottomLeft, {box.Left, box.Bottom()}}, {hkLeft, {box.Left, midY}}};
}

// A sizing handle moves the edges it sits on; dragged past the opposite edge the box turns over.
void TdtpShape::MoveHandle(int index, TdtpPoint pagePosition)
{
    const auto handles = CreateHandles();
    if (index < 0 || index >= static_cast<int>(handles.size()))
        return;
    const int kind = handles[static_cast<std::size_t>(index)].Kind;
    const TdtpRect page = PageBounds();
    // Starts from the current page edges and replaces only those the handle sits on; a side handle
    // changes one edge, a corner two.
    double left = page.Left, top = page.Top, right = page.Right(), bottom = page.Bottom();
    if (kind == hkTopLeft || kind == hkLeft || kind == hkBottomLeft)
        left = pagePosition.X;
    if (kind == hkTopRight || kind == hkRight || kind == hkBottomRight)
        right = pagePosition.X;
    if (kind == hkTopLeft || kind == hkTop || kind == hkTopRight)
        top = pagePosition.Y;
    if (kind == hkBottomLeft || kind == hkBottom || kind == hkBottomRight)
        bottom = pagePosition.Y;
    if (kind < hkTopLeft || kind > hkLeft)
        return;
    // FromCorners turns the box over when an edge is dragged past its opposite one: dragging the
    // left edge from 10 to 30 with the right edge at 20 gives left 20, width 10.
    TdtpRect box = TdtpRect::FromCorners({left, top}, {right, bottom});
    box.Left -= page.Left - bounds_.Left;  // back to owner coordinates
    box.Top -= page.Top - bounds_.Top;
    // ResizeTo rather than SetBounds, so groups scale their children.
    ResizeTo(box);
}

void TdtpShape::InsertRectFinished(const TdtpEdges& rect)
{
    SetBounds(rect.Normalized());
}

bool TdtpShape::HitTest(TdtpPoint pagePosition, double tolerance) const
{
    return PageBounds().Contains(pagePosition, tolerance);
}

TdtpGroupShape* TdtpShape::ParentGroup() const
{
    // A shape outside any list, or in a page's list, has no parent group.
    return owner_ != nullptr ? owner_->Group() : nullptr;
}

TdtpPage* TdtpShape::Page() const
{
    // The page comes through the owning list, which itself looks through enclosing groups.
    return owner_ != nullptr ? owner_->Page() : nullptr;
}

TdtpDocument* TdtpShape::Document() const
{
    const TdtpPage* page = Page();
    return page != nullptr ? page->Document() : nullptr;
}

int TdtpShape::IndexInOwner() const
{
    return owner_ != nullptr ? owner_->IndexOf(this) : -1;
}

void TdtpShape::Changing(std::string_view name)
{
    if (TdtpDocument* document = Document())
        document->ShapeChanging(*this, name);
}

void TdtpShape::Changed()
{
    Rebuild();
    // The outline is rebuilt before the document hears of the change.
    if (TdtpDocument* document = Document())
        document->ShapeChanged(*this);
}

// Looks up the document once, so the matching EndUndoGroup goes to the same document even if the
// shape moves in between; a shape with no document opens no group.
TdtpShape::UndoStep::UndoStep(const TdtpShape& shape) : document_(shape.Document())
{
    if (document_ != nullptr)
        document_->BeginUndoGroup();
}

TdtpShape::UndoStep::~UndoStep()
{
    if (document_ != nullptr)
        document_->EndUndoGroup();
}

int TdtpShapeList::IndexOf(const TdtpShape* shape) const
{
    for (std::size_t i = 0; i < shapes_.size(); ++i)
        if (shapes_[i].get() == shape)
            return static_cast<int>(i);
    return -1;
}

TdtpShape& TdtpShapeList::Insert(int index, std::unique_ptr<TdtpShape> shape)
{
    // Out-of-range indexes are clamped, so -1 inserts first and anything past the end appends.
    index = std::clamp(index, 0, Count());
    // The owner is set before insertion, so the shape can reach its page and document at once.
    shape->SetOwner(this);
    return **shapes_.insert(shapes_.begin() + index, std::move(shape));
}

std::unique_ptr<TdtpShape> TdtpShapeList::Take(int index)
{
    // The index must be valid; it is not checked.
    auto shape = std::move(shapes_[static_cast<std::size_t>(index)]);
    shapes_.erase(shapes_.begin() + index);
    // The shape leaves the list without an owner, so it no longer reaches a page or document.
    shape->SetOwner(nullptr);
    return shape;
}

void TdtpShapeList::Move(int from, int to)
{
    auto shape = std::move(shapes_[static_cast<std::size_t>(from)]);
    shapes_.erase(shapes_.begin() + from);
    // The target is clamped after the erase, so it counts positions in the shortened list: in a
    // list of 3, Move(0, 2) puts the first shape last. The owner does not change.
    to = std::clamp(to, 0, Count());
    shapes_.insert(shapes_.begin() + to, std::move(shape));
}

TdtpPage* TdtpShapeList::Page() const
{
    if (page_ != nullptr)
        return page_;
    // A group's list has no page of its own and asks the group, which asks its own owner.
    return group_ != nullptr ? group_->Page() : nullptr;
}

}  // namespace orvane::publisher
