#pragma once

// TfrmMapItemList: the marker-set list of the main window's side bar. One row per marker set of
// the atlas: a visibility check box (column 0) and the title (column 1), drawn after a small
// preview of the set's symbol; an empty title shows as "(Untitled)".
//
// A click in the check-box column shows or hides the set and tells the window (Changed), since
// the time slider's year range covers visible sets only. The commands that add, edit, delete and
// copy sets belong to the marker-set editors; the frame only lists.

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QWidget>

class QTableView;

namespace orvane::atlas {

class TOVMapItemList;

// The marker sets as a grid: row i is set i.
class TMapItemListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int kVisibleColumn = 0;
    static constexpr int kTitleColumn = 1;

    explicit TMapItemListModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // The list shown (not owned; null shows nothing).
    void SetList(TOVMapItemList* list);
    TOVMapItemList* List() const { return list_; }
    // The sets changed: the grid reloads.
    void Refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    TOVMapItemList* list_ = nullptr;
};

// Draws a title cell: the symbol preview in a square at its left, the title after it.
class TMapItemTitleDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    TMapItemTitleDelegate(const TMapItemListModel& model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const TMapItemListModel& model_;
};

class TfrmMapItemList : public QWidget {
    Q_OBJECT

public:
    explicit TfrmMapItemList(QWidget* parent = nullptr);

    void SetList(TOVMapItemList* list) { model_->SetList(list); }
    void Refresh() { model_->Refresh(); }
    QTableView& View() const { return *view_; }
    TMapItemListModel& Model() const { return *model_; }
    // The focused set's row, or -1.
    int FocusedIndex() const;

    // The grid's click: only the check-box column acts, negating the set's visibility.
    void ViewCellClick(const QModelIndex& index);
    // An empty title shows as "(Untitled)".
    static QString ViewTitleGetDisplayText(const QString& title);

signals:
    // A set was shown or hidden.
    void Changed();
    // A title was double-clicked (the editor's command).
    void EditRequested();

private:
    TMapItemListModel* model_;
    QTableView* view_;
};

}  // namespace orvane::atlas
