/*
 * Adapts a QAbstractItemModel to GridSource. Counts, captions and cells come from the model's top
 * level through DisplayRole. When a caption has no display value the header's tooltip is used, and
 * when a cell has none its check state is used.
 */
#include "atlas/qt/export/model_grid_source.h"

#include <QAbstractItemModel>

namespace orvane::atlas {

std::size_t ModelGridSource::ColumnCount() const
{
    return static_cast<std::size_t>(model_.columnCount());
}

std::string ModelGridSource::ColumnCaption(std::size_t column) const
{
    const int section = static_cast<int>(column);
    const QVariant caption = model_.headerData(section, Qt::Horizontal, Qt::DisplayRole);
    // A column headed by a picture is named by the header's tip.
    if (!caption.isValid())
        return model_.headerData(section, Qt::Horizontal, Qt::ToolTipRole).toString().toStdString();
    return caption.toString().toStdString();
}

std::size_t ModelGridSource::RowCount() const
{
    return static_cast<std::size_t>(model_.rowCount());
}

std::string ModelGridSource::CellText(std::size_t row, std::size_t column) const
{
    const QModelIndex index = model_.index(static_cast<int>(row), static_cast<int>(column));
    const QVariant text = model_.data(index, Qt::DisplayRole);
    // A check box without a text exports as its state.
    if (!text.isValid()) {
        const QVariant check = model_.data(index, Qt::CheckStateRole);
        if (check.isValid())
            return check.value<Qt::CheckState>() == Qt::Unchecked ? "False" : "True";
    }
    // A cell with neither a text nor a check state exports as an empty string.
    return text.toString().toStdString();
}

}  // namespace orvane::atlas
