#pragma once

// The two frames of the genealogy marker editor's pages: TfrmSelectPeople (every individual of
// the atlas with a tick, and group selections through the "&Select Group" and "&Unselect Group"
// menus) and TfrmSelectEvents (every event type with a tick). The ticks are the SelectionTag
// flags of the atlas's genealogy items, read and written through the atlas's grid data sources;
// the frames keep nothing of their own but the count they show.

#include <QWidget>

#include "atlas/qt/document/data_sources.h"

class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;
class QToolButton;

namespace orvane::genealogy {
class TGenDatabase;
class TGenIndiv;
}  // namespace orvane::genealogy

namespace orvane::atlas {

class TAtlasDataSource;
class TSelectionSortProxy;

// What the two frames share: the grid over a data source, the count label and the tick clicks.
class TSelectionFrame : public QWidget {
    Q_OBJECT

public:
    QTableView& View() const { return *view_; }
    QLabel& SelectedLabel() const { return *lblSelected_; }
    int SelectedCount() const { return selectedCount_; }

    // The label shows `count` + " selected" when it differs from the count shown.
    void SetSelectedCount(int count);
    // Counts the flagged items again.
    virtual void UpdateSelectedCount() = 0;
    // A click in the tick column negates the row's flag and moves the count by one.
    void ViewCellClick(const QModelIndex& index);
    // The grid shows the ticks again; when the number of rows changed, it reloads everything.
    void RefreshGrid();

protected:
    // Takes the source as its child; sorted by the columns firstKey, then secondKey.
    TSelectionFrame(TAtlasDataSource& source, QStringList captions, int firstKey, int secondKey,
                    QList<int> blankZeroColumns, QWidget* parent);
    // The source row of a grid row.
    int SourceRow(const QModelIndex& index) const;
    TAtlasDataSource& Source() const { return source_; }

private:
    TAtlasDataSource& source_;
    TSelectionSortProxy* proxy_;
    QTableView* view_;

protected:
    QLabel* lblSelected_;
    int selectedCount_ = -1;
};

class TfrmSelectPeople : public TSelectionFrame {
    Q_OBJECT

public:
    enum MenuTag { kAllIndividuals = 0, kFamily = 1, kAncestors = 2, kDescendants = 3, kSurname = 4 };
    static constexpr int kSelectTag = 1;
    static constexpr int kUnselectTag = 2;

    // Makes its own data source over the atlas's genealogy (which must outlive the frame).
    TfrmSelectPeople(genealogy::TGenDatabase& database, QWidget* parent = nullptr);

    QToolButton& SelectButton() const { return *btnSelect_; }
    QToolButton& UnselectButton() const { return *btnUnselect_; }
    // The menu the button with this tag opens.
    QMenu& SelectMenu(int buttonTag) const;
    bool SelectMode() const { return selectMode_; }
    // The person of the focused row, or null.
    genealogy::TGenIndiv* FocusedIndividual() const;

    void UpdateSelectedCount() override;
    // Before a menu opens: the mode from the button's tag, the person entries enabled only with a
    // focused row.
    void PrepareMenu(int buttonTag);
    // One of the menu's entries (MenuTag).
    void SelectMenuClick(int tag);

private:
    QMenu* BuildMenu(int buttonTag);

    genealogy::TGenDatabase& database_;
    QToolButton* btnSelect_;
    QToolButton* btnUnselect_;
    QMenu* selectMenu_ = nullptr;
    QMenu* unselectMenu_ = nullptr;
    bool selectMode_ = true;
};

class TfrmSelectEvents : public TSelectionFrame {
    Q_OBJECT

public:
    TfrmSelectEvents(genealogy::TGenDatabase& database, QWidget* parent = nullptr);

    QPushButton& SelectAllButton() const { return *btnSelectAll_; }
    QPushButton& UnselectAllButton() const { return *btnUnselectAll_; }
    QCheckBox& NoLDSProxyEvents() const { return *chkNoLDS_; }

    void UpdateSelectedCount() override;
    // "&Select All" (tag 1) or "&Unselect All" (tag 2), after a confirmation.
    void SelectClick(int tag);

private:
    genealogy::TGenDatabase& database_;
    QPushButton* btnSelectAll_;
    QPushButton* btnUnselectAll_;
    QCheckBox* chkNoLDS_;
};

}  // namespace orvane::atlas
