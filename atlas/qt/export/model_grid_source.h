#pragma once

// A Qt item model as the exports' grid (atlas/core/export): the display texts of all its rows
// and columns, with the horizontal header's captions.

#include "atlas/core/export/grid_source.h"

class QAbstractItemModel;

namespace orvane::atlas {

class ModelGridSource final : public GridSource {
public:
    // The model is not owned and must outlive this source.
    explicit ModelGridSource(const QAbstractItemModel& model) : model_(model) {}

    std::size_t ColumnCount() const override;
    std::string ColumnCaption(std::size_t column) const override;
    std::size_t RowCount() const override;
    std::string CellText(std::size_t row, std::size_t column) const override;

private:
    const QAbstractItemModel& model_;
};

}  // namespace orvane::atlas
