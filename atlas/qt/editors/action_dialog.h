#pragma once

// TfrmActionDialog: a list of large items, each a picture, a bold title and a wrapped description,
// of which the user picks one; Tag() is the chosen item's index. TfrmAddMapItem ("Add Marker
// Set") is the dialog that asks which kind of marker set to add.

#include <QDialog>
#include <QPixmap>
#include <QStyledItemDelegate>

#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace orvane::atlas {

// Draws an item of the list: the picture at the top left, then the title (text before the first
// "|") in bold on one line and the description under it, wrapped.
class TActionItemDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int kItemHeight = 68;

    TActionItemDelegate(const std::vector<QPixmap>& images, QObject* parent)
        : QStyledItemDelegate(parent), images_(images)
    {
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const std::vector<QPixmap>& images_;
};

class TfrmActionDialog : public QDialog {
    Q_OBJECT

public:
    explicit TfrmActionDialog(QWidget* parent = nullptr);

    // The index of the item chosen with OK; 0 when OK was pressed with none.
    int Tag() const { return tag_; }

    QLabel& Instructions() const { return *lblInstructions_; }
    QListWidget& Actions() const { return *lstActions_; }
    QPushButton& OkButton() const { return *btnOK_; }

    // An item "Title|Description" with its picture.
    void AddAction(const QString& text, const QPixmap& image, bool enabled = true);

    // OK: the chosen item becomes Tag; then the dialog closes with OK.
    void OkClick();
    // A double click presses OK when it is enabled.
    void ActionsDblClick();

private:
    int tag_ = 0;
    QLabel* lblInstructions_;
    QListWidget* lstActions_;
    QPushButton* btnOK_;
    std::vector<QPixmap> bigImages_;
};

class TfrmAddMapItem : public TfrmActionDialog {
    Q_OBJECT

public:
    static constexpr int kGenealogyMarkers = 0;
    static constexpr int kPlaceMarkers = 1;

    explicit TfrmAddMapItem(QWidget* parent = nullptr);
};

}  // namespace orvane::atlas
