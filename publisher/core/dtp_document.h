#pragma once

// TdtpDocument: a publisher document. It owns the pages and their shapes, the current page's
// selection, the undo and redo steps, and the page defaults, and it tells its listeners when
// anything changed.
//
// Invariants: there is always at least one page; the selection holds shapes of the current page's
// top level only; every change of a shape inside the document is recorded for undo (inside one
// step per user operation); `Modified` is set by every recorded change and cleared only by the
// caller (after saving or loading).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "publisher/core/dtp_group_shape.h"
#include "publisher/core/dtp_page.h"
#include "publisher/core/dtp_undo.h"
#include "publisher/core/text_measurer.h"

namespace orvane::publisher {

enum class TdtpAlign { Lefts, Centers, Rights, Tops, Middles, Bottoms };

struct TdtpMargins {
    double Left = 10;
    double Top = 10;
    double Right = 10;
    double Bottom = 10;
    bool operator==(const TdtpMargins&) const = default;
};

class TdtpDocument {
public:
    // The clipboard's own MIME type for shapes.
    static constexpr std::string_view kClipboardMimeType = "application/x-orvane-publisher-shapes";

    // Default page 210 x 297 mm; one page 297 mm wide and 210 mm high; margins 10 mm; white
    // pages; grid 5 mm; 150 dots per inch; hit sensitivity 1; font embedding off; unmodified.
    TdtpDocument();
    ~TdtpDocument();
    TdtpDocument(const TdtpDocument&) = delete;
    TdtpDocument& operator=(const TdtpDocument&) = delete;

    // --- Settings ---
    double DefaultPageWidth = 210;
    double DefaultPageHeight = 297;
    TdtpMargins DefaultMargins;
    TColor DefaultPageColor = engine::clWhite;
    double GridSize = 5;  // mm
    int Resolution = 150;  // dots per inch of rendering
    double HitSensitivity = 1;  // mm around a shape that still hits it
    // Stored only: exported PDFs always embed the subsets of the fonts they use.
    bool FontEmbedding = false;

    // --- Pages ---
    int PageCount() const { return static_cast<int>(pages_.size()); }
    TdtpPage& Page(int index) const { return *pages_[static_cast<std::size_t>(index)]; }
    TdtpPage& CurrentPage() const { return Page(currentPage_); }
    int CurrentPageIndex() const { return currentPage_; }
    // Indices outside the pages are ignored. Clears the selection.
    void SetCurrentPage(int index);
    TdtpPage& AddPage(double width, double height);
    // Removes every page, shape, selection and undo step and leaves one empty page of the default
    // size as the current page. Marks the document unmodified.
    void Clear();
    // Replaces the pages (taken by the file reader); the first becomes current. Nothing for an
    // empty list.
    void ReplacePages(std::vector<std::unique_ptr<TdtpPage>> pages);

    bool Modified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }

    // Text shapes that size themselves measure through this; none by default (they keep their
    // size). Not owned.
    const TextMeasurer* Measurer() const { return measurer_; }
    void SetMeasurer(const TextMeasurer* measurer) { measurer_ = measurer; }

    // --- Listeners, called after a change (or at the last EndUpdate) ---
    std::function<void()> OnChange;
    std::function<void()> OnSelectionChange;
    // Holds notifications until the matching EndUpdate.
    void BeginUpdate();
    void EndUpdate();

    // --- Selection (top-level shapes of the current page) ---
    const std::vector<TdtpShape*>& Selection() const { return selection_; }
    bool IsSelected(const TdtpShape* shape) const;
    // Selects the shape alone, or adds it with `add`. Shapes not on the current page's top level
    // are ignored.
    void Select(TdtpShape* shape, bool add = false);
    void Deselect(TdtpShape* shape);
    void ClearSelection();
    void SelectAll();
    void SetSelection(const std::vector<TdtpShape*>& shapes);
    // The shape the window formats and edits first: the last one selected or inserted.
    TdtpShape* FocusedShape() const { return focused_; }
    void SetFocusedShape(TdtpShape* shape) { focused_ = shape; }

    // --- Operations on the current page, each one undo step ---
    // Puts the shape on top of the current page and returns it.
    TdtpShape& AddShape(std::unique_ptr<TdtpShape> shape);
    // Puts the shape on top of a group (or the page, with null) without selecting it.
    TdtpShape& AddShapeTo(TdtpGroupShape* group, std::unique_ptr<TdtpShape> shape);
    void DeleteSelection();
    // Groups two or more selected shapes where the top-most of them was; returns the selected
    // group, or null when fewer than two are selected.
    TdtpGroupShape* GroupSelection();
    // Replaces the one selected group by its children, which become the selection.
    void UngroupSelection();
    void BringToFront();
    void SendToBack();
    void BringForward();
    void SendBackward();
    // Lines the selected shapes up on the selection's outer box: left edges, horizontal centres,
    // right edges, top edges, vertical middles or bottom edges.
    void AlignSelection(TdtpAlign align);
    void MoveSelection(double dx, double dy);

    // --- Clipboard ---
    // The selected shapes in the clipboard's form (empty without a selection).
    std::string CopySelection() const;
    // Cut = copy, then delete (one undo step).
    std::string CutSelection();
    // Adds the shapes of a clipboard text on top of the current page and selects them; returns
    // how many. Text that the bounded reader refuses pastes nothing.
    int Paste(std::string_view text);

    // --- Undo ---
    // Steps recorded between the outermost Begin and End form one undo step.
    void BeginUndoGroup();
    void EndUndoGroup();
    int UndoCount() const { return static_cast<int>(undo_.size()); }
    int RedoCount() const { return static_cast<int>(redo_.size()); }
    // False when there is nothing to undo or redo.
    bool Undo();
    bool Redo();
    void ClearUndo();

    // --- Called by shapes and pages ---
    void ShapeChanging(TdtpShape& shape, std::string_view property);
    void ShapeChanged(TdtpShape& shape);
    // Records the shape's whole file form before a change that is no property (its effects).
    void RecordShapeReplace(TdtpShape& shape);
    void PageChanged(TdtpPage& page);

    // Structural primitives, recorded for undo: insert into a list, remove, move within a list.
    TdtpShape& InsertShape(TdtpShapeList& list, int index, std::unique_ptr<TdtpShape> shape);
    std::unique_ptr<TdtpShape> RemoveShape(TdtpShape& shape);
    void MoveShape(TdtpShape& shape, int toIndex);

    // The path of a shape (page index, then indices), and the shape at a path (null if none).
    std::vector<int> PathOf(const TdtpShape& shape) const;
    TdtpShape* ShapeAtPath(const std::vector<int>& path) const;

private:
    enum class Recording { Normal, Undoing, Redoing };

    void Record(TdtpUndoAction action);
    void Apply(const TdtpUndoAction& action);
    bool Replay(std::vector<TdtpUndoGroup>& from, Recording mode);
    TdtpShapeList* ListAtPath(const std::vector<int>& path) const;
    void Notify();
    void NotifySelection();
    void ForgetShape(const TdtpShape& shape);
    std::vector<TdtpShape*> SelectedInOrder() const;

    std::vector<std::unique_ptr<TdtpPage>> pages_;
    int currentPage_ = 0;
    bool modified_ = false;
    const TextMeasurer* measurer_ = nullptr;

    std::vector<TdtpShape*> selection_;
    TdtpShape* focused_ = nullptr;

    std::vector<TdtpUndoGroup> undo_;
    std::vector<TdtpUndoGroup> redo_;
    TdtpUndoGroup pending_;
    int undoDepth_ = 0;
    Recording recording_ = Recording::Normal;

    int updateDepth_ = 0;
    bool changePending_ = false;
    bool selectionPending_ = false;
};

}  // namespace orvane::publisher
