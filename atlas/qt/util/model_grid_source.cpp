/*
 * Lets a grid read a Qt item model. It answers with the model's top-level row and column counts,
 * its horizontal header captions and each cell's display text, and converts every string to
 * std::string.
 */
#include "atlas/qt/util/model_grid_source.h"

#include <QAbstractItemModel>

namespace orvane::atlas {

std::size_t ModelGridSource::ColumnCount() const
{
    return static_cast<std::size_t>(model_.columnCount());
}

std::string ModelGridSource::ColumnCaption(std::size_t column) const
{
    // A caption is the horizontal header's display role for that column, read as text.
    return model_.headerData(static_cast<int>(column), Qt::Horizontal, Qt::DisplayRole).toString().toStdString();
}

std::size_t ModelGridSource::RowCount() const
{
    return static_cast<std::size_t>(model_.rowCount());
}

std::string ModelGridSource::CellText(std::size_t row, std::size_t column) const
{
    // A cell's text is the display role of the top-level index at that row and column.
    return model_.data(model_.index(static_cast<int>(row), static_cast<int>(column)), Qt::DisplayRole).toString().toStdString();
}

}  // namespace orvane::atlas
