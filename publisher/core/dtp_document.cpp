/*
 * Keeps the pages of shapes, the current page, a selection, an undo and redo history, and batched
 * change notices. Edits pass through three primitives, InsertShape, RemoveShape and MoveShape,
 * plus the shapes' own change calls, and each of these records an undo action addressed by an
 * index path from the page down through groups. That path lets a replay find the shape again after
 * the objects it pointed at are gone. BeginUpdate and EndUpdate hold OnChange and
 * OnSelectionChange back until the outermost end. BeginUndoGroup and EndUndoGroup gather every
 * action recorded between them into one step.
 */
#include "publisher/core/dtp_document.h"

#include <algorithm>

#include "publisher/core/dtp_file.h"
#include "publisher/core/dtp_text_shape.h"

namespace orvane::publisher {

TdtpDocument::TdtpDocument()
{
    // The document starts with one page, and none of the methods here leaves it with no page.
    pages_.push_back(std::make_unique<TdtpPage>(this, 297, 210));
}

TdtpDocument::~TdtpDocument()
{
    // Members, the pages among them, are destroyed after this body. Clearing the callbacks first
    // means that any Notify reached during that teardown calls nothing.
    OnChange = nullptr;
    OnSelectionChange = nullptr;
}

// --- Pages ---

void TdtpDocument::SetCurrentPage(int index)
{
    // An index out of range, or the page already shown, is ignored with no notice. The selection
    // is cleared because Select and SetSelection take only shapes of the current page.
    if (index < 0 || index >= PageCount() || index == currentPage_)
        return;
    ClearSelection();
    currentPage_ = index;
    Notify();
}

TdtpPage& TdtpDocument::AddPage(double width, double height)
{
    // The page is created at the default size and then resized, and the document counts as
    // modified, unlike after Clear.
    pages_.push_back(std::make_unique<TdtpPage>(this, DefaultPageWidth, DefaultPageHeight));
    pages_.back()->SetSize(width, height);
    modified_ = true;
    Notify();
    return *pages_.back();
}

void TdtpDocument::Clear()
{
    // The selection and focus are emptied before the pages are destroyed, and undo is dropped
    // because its paths point into pages that are about to go.
    selection_.clear();
    focused_ = nullptr;
    ClearUndo();
    pages_.clear();
    pages_.push_back(std::make_unique<TdtpPage>(this, DefaultPageWidth, DefaultPageHeight));
    currentPage_ = 0;
    modified_ = false;
    NotifySelection();
    Notify();
}

void TdtpDocument::ReplacePages(std::vector<std::unique_ptr<TdtpPage>> pages)
{
    // An empty vector is refused, so the document keeps a page. Unlike Clear, the modified flag is
    // left as it was.
    if (pages.empty())
        return;
    selection_.clear();
    focused_ = nullptr;
    ClearUndo();
    pages_ = std::move(pages);
    currentPage_ = 0;
    NotifySelection();
    Notify();
}

// --- Notifications ---

void TdtpDocument::BeginUpdate()
{
    ++updateDepth_;
}

void TdtpDocument::EndUpdate()
{
    // An EndUpdate with no matching begin is ignored. Only the outermost one fires held notices,
    // selection first. Example: two begins and three Notify calls give one OnChange, at the second
    // EndUpdate.
    if (updateDepth_ == 0 || --updateDepth_ > 0)
        return;
    if (selectionPending_)
        NotifySelection();
    if (changePending_)
        Notify();
}

void TdtpDocument::Notify()
{
    // Inside an update this only marks the change as pending; outside one it calls the callback at
    // once.
    changePending_ = updateDepth_ > 0;
    if (!changePending_ && OnChange)
        OnChange();
}

void TdtpDocument::NotifySelection()
{
    selectionPending_ = updateDepth_ > 0;
    if (!selectionPending_ && OnSelectionChange)
        OnSelectionChange();
}

// --- Selection ---

bool TdtpDocument::IsSelected(const TdtpShape* shape) const
{
    return std::find(selection_.begin(), selection_.end(), shape) != selection_.end();
}

void TdtpDocument::Select(TdtpShape* shape, bool add)
{
    // Only top-level shapes of the current page are accepted. A shape that is already selected is
    // not added twice but still becomes the focus.
    if (shape == nullptr || shape->Owner() != &CurrentPage().Shapes())
        return;
    if (!add)
        selection_.clear();
    if (!IsSelected(shape))
        selection_.push_back(shape);
    focused_ = shape;
    NotifySelection();
}

void TdtpDocument::Deselect(TdtpShape* shape)
{
    const auto found = std::find(selection_.begin(), selection_.end(), shape);
    if (found == selection_.end())
        return;
    selection_.erase(found);
    // When the focused shape leaves, the focus moves to the most recently added shape that is
    // still selected.
    if (focused_ == shape)
        focused_ = selection_.empty() ? nullptr : selection_.back();
    NotifySelection();
}

void TdtpDocument::ClearSelection()
{
    // The focus is left as it was; only Deselect, ForgetShape and Clear reset it.
    if (selection_.empty())
        return;
    selection_.clear();
    NotifySelection();
}

void TdtpDocument::SelectAll()
{
    std::vector<TdtpShape*> all;
    for (const auto& shape : CurrentPage().Shapes())
        all.push_back(shape.get());
    SetSelection(all);
}

void TdtpDocument::SetSelection(const std::vector<TdtpShape*>& shapes)
{
    // Null, duplicate and off-page shapes are skipped. An empty result keeps the old focus, and
    // the notice fires even when nothing changed.
    selection_.clear();
    for (TdtpShape* shape : shapes)
        if (shape != nullptr && shape->Owner() == &CurrentPage().Shapes() && !IsSelected(shape))
            selection_.push_back(shape);
    if (!selection_.empty())
        focused_ = selection_.back();
    NotifySelection();
}

std::vector<TdtpShape*> TdtpDocument::SelectedInOrder() const
{
    std::vector<TdtpShape*> ordered = selection_;
    // Sorting by index in the owner gives the stacking order from back to front, whatever order
    // the shapes were selected in.
    std::sort(ordered.begin(), ordered.end(),
              [](const TdtpShape* a, const TdtpShape* b) { return a->IndexInOwner() < b->IndexInOwner(); });
    return ordered;
}

void TdtpDocument::ForgetShape(const TdtpShape& shape)
{
    // The shape and everything inside it leave the selection and focus.
    const auto inside = [&shape](const TdtpShape* candidate) {
        // Walks up through the enclosing groups, so a shape nested inside the removed one also
        // counts as inside.
        for (const TdtpShape* s = candidate; s != nullptr; s = s->ParentGroup())
            if (s == &shape)
                return true;
        return false;
    };
    const auto before = selection_.size();
    std::erase_if(selection_, inside);
    if (focused_ != nullptr && inside(focused_))
        focused_ = nullptr;
    if (selection_.size() != before)
        NotifySelection();
}

// --- Operations ---

TdtpShape& TdtpDocument::AddShape(std::unique_ptr<TdtpShape> shape)
{
    TdtpShape& added = AddShapeTo(nullptr, std::move(shape));
    Select(&added);
    return added;
}

TdtpShape& TdtpDocument::AddShapeTo(TdtpGroupShape* group, std::unique_ptr<TdtpShape> shape)
{
    // A null group means the top level of the current page. The shape goes on top, and the focus
    // moves to it without changing the selection.
    TdtpShapeList& list = group != nullptr ? group->Shapes() : CurrentPage().Shapes();
    BeginUndoGroup();
    TdtpShape& added = InsertShape(list, list.Count(), std::move(shape));
    EndUndoGroup();
    focused_ = &added;
    return added;
}

void TdtpDocument::DeleteSelection()
{
    auto shapes = SelectedInOrder();
    if (shapes.empty())
        return;
    BeginUpdate();
    BeginUndoGroup();
    // Removal runs from the topmost shape down, so the lower shapes keep their indices and the
    // recorded paths stay true. Undo, which replays last to first, then reinserts the lowest shape
    // first.
    for (auto it = shapes.rbegin(); it != shapes.rend(); ++it)
        RemoveShape(**it);
    EndUndoGroup();
    EndUpdate();
}

TdtpGroupShape* TdtpDocument::GroupSelection()
{
    auto shapes = SelectedInOrder();
    if (shapes.size() < 2)
        return nullptr;
    BeginUpdate();
    BeginUndoGroup();
    // Example: with nine shapes and 2, 5 and 7 selected, the index is 7 - 3 + 1 = 5. That puts the
    // group just above old shape 6 and below old shape 8, where the topmost selected shape stood.
    const int index = shapes.back()->IndexInOwner() - static_cast<int>(shapes.size()) + 1;
    auto group = std::make_unique<TdtpGroupShape>();
    std::vector<std::unique_ptr<TdtpShape>> taken;
    for (auto it = shapes.rbegin(); it != shapes.rend(); ++it)
        taken.push_back(RemoveShape(**it));
    // The shapes were taken top-down, so they are reversed to keep their order inside the group.
    // They go straight into the group's list, so the only action recorded for them is the group's
    // single Inserted.
    for (auto it = taken.rbegin(); it != taken.rend(); ++it)
        group->Shapes().Insert(group->Shapes().Count(), std::move(*it));
    group->FitToChildren();
    auto& inserted = static_cast<TdtpGroupShape&>(InsertShape(CurrentPage().Shapes(), index, std::move(group)));
    EndUndoGroup();
    // The selection changes after the undo step is closed, so it is not part of the step.
    Select(&inserted);
    EndUpdate();
    return &inserted;
}

void TdtpDocument::UngroupSelection()
{
    if (selection_.size() != 1)
        return;
    auto* group = dynamic_cast<TdtpGroupShape*>(selection_.front());
    if (group == nullptr)
        return;
    BeginUpdate();
    BeginUndoGroup();
    const int index = group->IndexInOwner();
    // The children's positions are added to the group's left and top, which turns them into page
    // positions.
    const TdtpPoint offset{group->Left(), group->Top()};
    auto taken = RemoveShape(*group);
    auto& children = static_cast<TdtpGroupShape&>(*taken).Shapes();
    std::vector<TdtpShape*> freed;
    // Taking index 0 each time empties the group in order, and i places the children at
    // consecutive indices where the group stood. The removed group was recorded whole, so undo
    // restores it with its children.
    for (int i = 0; children.Count() > 0; ++i) {
        auto child = children.Take(0);
        child->SetLeft(child->Left() + offset.X);
        child->SetTop(child->Top() + offset.Y);
        freed.push_back(&InsertShape(CurrentPage().Shapes(), index + i, std::move(child)));
    }
    EndUndoGroup();
    SetSelection(freed);
    EndUpdate();
}

void TdtpDocument::BringToFront()
{
    const auto shapes = SelectedInOrder();
    BeginUndoGroup();
    // Moving in rising order, each shape lands above the ones moved before it, so the selected
    // shapes keep their order. Example: of five shapes, 1 and 3 selected both end on top, 3 above
    // 1.
    for (TdtpShape* shape : shapes)
        MoveShape(*shape, shape->Owner()->Count() - 1);
    EndUndoGroup();
}

void TdtpDocument::SendToBack()
{
    const auto shapes = SelectedInOrder();
    BeginUndoGroup();
    // Moving the topmost to the bottom first keeps the selected shapes in their order.
    for (auto it = shapes.rbegin(); it != shapes.rend(); ++it)
        MoveShape(**it, 0);
    EndUndoGroup();
}

void TdtpDocument::BringForward()
{
    const auto shapes = SelectedInOrder();
    BeginUndoGroup();
    // Going from the top down lets a selected run move up together. Example: with 2 and 3 selected
    // in six, 3 moves to 4 and then 2 moves to 3. No shape steps over a selected one.
    for (auto it = shapes.rbegin(); it != shapes.rend(); ++it) {
        const int index = (*it)->IndexInOwner();
        const TdtpShapeList& list = *(*it)->Owner();
        if (index + 1 < list.Count() && !IsSelected(&list[index + 1]))
            MoveShape(**it, index + 1);
    }
    EndUndoGroup();
}

void TdtpDocument::SendBackward()
{
    const auto shapes = SelectedInOrder();
    BeginUndoGroup();
    // The mirror of BringForward, from the bottom up.
    for (TdtpShape* shape : shapes) {
        const int index = shape->IndexInOwner();
        if (index > 0 && !IsSelected(&(*shape->Owner())[index - 1]))
            MoveShape(*shape, index - 1);
    }
    EndUndoGroup();
}

void TdtpDocument::AlignSelection(TdtpAlign align)
{
    if (selection_.size() < 2)
        return;
    // Each shape lines up against the union of all the selected bounds. Example: for Centers, with
    // the union at left 10 and width 100, a shape of width 20 gets left 50.
    TdtpRect outer = selection_.front()->Bounds();
    for (const TdtpShape* shape : selection_)
        outer = TdtpRect::Union(outer, shape->Bounds());
    BeginUpdate();
    BeginUndoGroup();
    for (TdtpShape* shape : selection_) {
        switch (align) {
        case TdtpAlign::Lefts: shape->SetLeft(outer.Left); break;
        case TdtpAlign::Centers: shape->SetLeft(outer.Left + (outer.Width - shape->Width()) / 2); break;
        case TdtpAlign::Rights: shape->SetLeft(outer.Right() - shape->Width()); break;
        case TdtpAlign::Tops: shape->SetTop(outer.Top); break;
        case TdtpAlign::Middles: shape->SetTop(outer.Top + (outer.Height - shape->Height()) / 2); break;
        case TdtpAlign::Bottoms: shape->SetTop(outer.Bottom() - shape->Height()); break;
        }
    }
    EndUndoGroup();
    EndUpdate();
}

void TdtpDocument::MoveSelection(double dx, double dy)
{
    // A move of zero records nothing. Any other move is one undo step with one notice.
    if (selection_.empty() || (dx == 0 && dy == 0))
        return;
    BeginUpdate();
    BeginUndoGroup();
    for (TdtpShape* shape : selection_) {
        shape->SetLeft(shape->Left() + dx);
        shape->SetTop(shape->Top() + dy);
    }
    EndUndoGroup();
    EndUpdate();
}

// --- Clipboard ---

std::string TdtpDocument::CopySelection() const
{
    const auto shapes = SelectedInOrder();
    if (shapes.empty())
        return {};
    // An empty selection gives an empty string. Otherwise the shapes are written back to front.
    return WriteShapes({shapes.begin(), shapes.end()});
}

std::string TdtpDocument::CutSelection()
{
    // The text is written before the deletion, which takes the shapes out of the selection.
    std::string text = CopySelection();
    DeleteSelection();
    return text;
}

int TdtpDocument::Paste(std::string_view text)
{
    TdtpReadResult result;
    auto shapes = ReadShapes(text, result);
    // Text that fails to parse, or holds no shapes, leaves the page unchanged and returns 0.
    // Otherwise the shapes go on top in text order and become the selection.
    if (!result.Ok() || shapes.empty())
        return 0;
    BeginUpdate();
    BeginUndoGroup();
    std::vector<TdtpShape*> pasted;
    for (auto& shape : shapes)
        pasted.push_back(&InsertShape(CurrentPage().Shapes(), CurrentPage().Shapes().Count(), std::move(shape)));
    EndUndoGroup();
    SetSelection(pasted);
    EndUpdate();
    return static_cast<int>(pasted.size());
}

// --- Undo ---

void TdtpDocument::BeginUndoGroup()
{
    ++undoDepth_;
}

void TdtpDocument::EndUndoGroup()
{
    // Only the outermost end closes a step, and an empty step is dropped. While undoing, the step
    // goes to redo. A normal edit empties redo, and a redo pushes onto undo while keeping the rest
    // of redo.
    if (undoDepth_ == 0 || --undoDepth_ > 0)
        return;
    if (pending_.Actions.empty())
        return;
    if (recording_ == Recording::Undoing) {
        redo_.push_back(std::move(pending_));
    } else {
        if (recording_ == Recording::Normal)
            redo_.clear();
        undo_.push_back(std::move(pending_));
    }
    pending_ = {};
}

void TdtpDocument::ClearUndo()
{
    undo_.clear();
    redo_.clear();
    pending_ = {};
}

void TdtpDocument::Record(TdtpUndoAction action)
{
    // An action recorded outside any group becomes a step of its own; inside an open group it
    // joins that group's step.
    modified_ = true;
    BeginUndoGroup();
    pending_.Actions.push_back(std::move(action));
    EndUndoGroup();
}

bool TdtpDocument::Undo()
{
    return Replay(undo_, Recording::Undoing);
}

bool TdtpDocument::Redo()
{
    return Replay(redo_, Recording::Redoing);
}

// Applies a step's actions last to first; each application records its own inverse, which
// becomes one step of the other list.
bool TdtpDocument::Replay(std::vector<TdtpUndoGroup>& from, Recording mode)
{
    // Replay is refused while a group is open, since its inverse actions would fold into that open
    // step.
    if (from.empty() || undoDepth_ > 0)
        return false;
    // The step leaves its list before it is applied, so the inverse goes to the other list and
    // never back into this one.
    TdtpUndoGroup step = std::move(from.back());
    from.pop_back();
    BeginUpdate();
    recording_ = mode;
    BeginUndoGroup();
    for (auto it = step.Actions.rbegin(); it != step.Actions.rend(); ++it)
        Apply(*it);
    EndUndoGroup();
    recording_ = Recording::Normal;
    modified_ = true;
    Notify();
    EndUpdate();
    return true;
}

void TdtpDocument::Apply(const TdtpUndoAction& action)
{
    // Each kind is undone with the primitives, which record the inverse in turn. A path that no
    // longer resolves, or text that yields other than one shape, skips the action silently.
    switch (action.Type) {
    case TdtpUndoAction::Kind::Property:
        if (TdtpShape* shape = ShapeAtPath(action.Path))
            shape->SetProperty(action.Name, action.Text);
        break;
    case TdtpUndoAction::Kind::Inserted:
        if (TdtpShape* shape = ShapeAtPath(action.Path))
            RemoveShape(*shape);
        break;
    case TdtpUndoAction::Kind::Removed: {
        TdtpShapeList* list = ListAtPath(action.Path);
        TdtpReadResult result;
        auto shapes = ReadShapes(action.Text, result);
        if (list != nullptr && shapes.size() == 1)
            InsertShape(*list, action.Path.back(), std::move(shapes.front()));
        break;
    }
    case TdtpUndoAction::Kind::Moved:
        if (TdtpShape* shape = ShapeAtPath(action.Path))
            MoveShape(*shape, action.FromIndex);
        break;
    case TdtpUndoAction::Kind::Replaced: {
        TdtpShape* shape = ShapeAtPath(action.Path);
        TdtpReadResult result;
        auto shapes = ReadShapes(action.Text, result);
        if (shape == nullptr || shapes.size() != 1)
            break;
        // The current form is recorded first, so the inverse step can swap it back.
        RecordShapeReplace(*shape);
        TdtpShapeList& list = *shape->Owner();
        const int index = shape->IndexInOwner();
        const bool selected = IsSelected(shape);
        // The old shape leaves the selection before Take destroys it. The replacement is selected
        // again if the old shape had been.
        ForgetShape(*shape);
        list.Take(index);
        TdtpShape& replacement = list.Insert(index, std::move(shapes.front()));
        if (selected)
            Select(&replacement, true);
        Notify();
        break;
    }
    }
}

// --- Shape notifications and structural primitives ---

void TdtpDocument::ShapeChanging(TdtpShape& shape, std::string_view property)
{
    // Called before the change, so the recorded text is the old value. A property with no text
    // form records nothing.
    auto old = shape.GetProperty(property);
    if (!old)
        return;
    Record({TdtpUndoAction::Kind::Property, PathOf(shape), std::string(property), std::move(*old), 0});
}

void TdtpDocument::ShapeChanged(TdtpShape&)
{
    modified_ = true;
    Notify();
}

void TdtpDocument::RecordShapeReplace(TdtpShape& shape)
{
    Record({TdtpUndoAction::Kind::Replaced, PathOf(shape), {}, WriteShapes({&shape}), 0});
}

void TdtpDocument::PageChanged(TdtpPage&)
{
    modified_ = true;
    Notify();
}

TdtpShape& TdtpDocument::InsertShape(TdtpShapeList& list, int index, std::unique_ptr<TdtpShape> shape)
{
    TdtpShape& inserted = list.Insert(index, std::move(shape));
    // The path is taken at the new position, where the inverse Removed-by-path will find the
    // shape.
    Record({TdtpUndoAction::Kind::Inserted, PathOf(inserted), {}, {}, 0});
    // A text that sizes itself measures now that it has a measurer.
    if (auto* text = dynamic_cast<TdtpTextShape*>(&inserted))
        text->FitToText();
    Notify();
    return inserted;
}

std::unique_ptr<TdtpShape> TdtpDocument::RemoveShape(TdtpShape& shape)
{
    // The shape is written out and its path taken while it is still in its list; after Take,
    // neither could be found again. The caller owns the shape that is returned.
    Record({TdtpUndoAction::Kind::Removed, PathOf(shape), {}, WriteShapes({&shape}), 0});
    ForgetShape(shape);
    auto taken = shape.Owner()->Take(shape.IndexInOwner());
    Notify();
    return taken;
}

void TdtpDocument::MoveShape(TdtpShape& shape, int toIndex)
{
    const int from = shape.IndexInOwner();
    // Example: in a list of five, a target index of 9 becomes 4. A move to the same index records
    // nothing, and FromIndex keeps the old place for undo.
    toIndex = std::clamp(toIndex, 0, shape.Owner()->Count() - 1);
    if (from == toIndex)
        return;
    shape.Owner()->Move(from, toIndex);
    Record({TdtpUndoAction::Kind::Moved, PathOf(shape), {}, {}, from});
    Notify();
}

std::vector<int> TdtpDocument::PathOf(const TdtpShape& shape) const
{
    std::vector<int> path;
    // Gathers the index of the shape and of each enclosing group upward, then reverses them.
    // Example: shape 2 inside group 5 on page 1 gives [1, 5, 2]. A shape whose page is not found
    // is given page 0.
    for (const TdtpShape* s = &shape; s != nullptr; s = s->ParentGroup())
        path.push_back(s->IndexInOwner());
    int page = 0;
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i].get() == shape.Page())
            page = static_cast<int>(i);
    path.push_back(page);
    std::reverse(path.begin(), path.end());
    return path;
}

TdtpShapeList* TdtpDocument::ListAtPath(const std::vector<int>& path) const
{
    // The path needs a page and at least one index. Every entry between them must name a group,
    // while the last entry is left for ShapeAtPath or the caller to check.
    if (path.size() < 2 || path[0] < 0 || path[0] >= PageCount())
        return nullptr;
    TdtpShapeList* list = &Page(path[0]).Shapes();
    for (std::size_t i = 1; i + 1 < path.size(); ++i) {
        if (path[i] < 0 || path[i] >= list->Count())
            return nullptr;
        auto* group = dynamic_cast<TdtpGroupShape*>(&(*list)[path[i]]);
        if (group == nullptr)
            return nullptr;
        list = &group->Shapes();
    }
    return list;
}

TdtpShape* TdtpDocument::ShapeAtPath(const std::vector<int>& path) const
{
    TdtpShapeList* list = ListAtPath(path);
    // Only the last index is checked here, because ListAtPath checked all the others.
    if (list == nullptr || path.back() < 0 || path.back() >= list->Count())
        return nullptr;
    return &(*list)[path.back()];
}

}  // namespace orvane::publisher
