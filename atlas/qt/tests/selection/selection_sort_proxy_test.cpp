#include <gtest/gtest.h>

#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QTableView>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "atlas/qt/document/data_sources.h"
#include "atlas/qt/selection/selection_frames.h"
#include "genealogy/gen_database.h"
#include "genealogy/gen_reader.h"

namespace orvane::atlas {
namespace {

using genealogy::TFlexDate;
using genealogy::TGenIndiv;

// People whose names repeat, differ only in case, hold letters beyond ASCII (whose case the
// comparison folds too) and sort between ASCII punctuation and letters.
class SortedPeople : public ::testing::Test {
protected:
    SortedPeople()
    {
        struct Person {
            const char* given;
            const char* surname;
            int year;
        };
        // "Ann Lee" twice and "ann lee" share a year: only the list's order tells them apart.
        const Person people[] = {
            {"Ann", "Lee", 1900},           {"ann", "lee", 1900},           {"Bo", "LEE", 1890},
            {"Ann", "Lee", 1900},           {"Zoe", "\xC3\x89mile", 1800}, {"Al", "\xC3\xA9mile", 1801},
            {"Cy", "Emile", 0},             {"Di", "_Under", 1700},         {"Ed", "[Bracket", 1701},
            {"Fa", "Stra\xC3\x9F" "e", 1600}, {"Gu", "STRASSE", 1601},     {"Ha", "Lee", 1899},
        };
        genealogy::TGenEventType* birth = reader.AddEventType(1, "Birth", "");
        int id = 1;
        for (const Person& person : people) {
            TGenIndiv* indiv = reader.AddIndividual(id++, person.given, person.surname, genealogy::TGenSex::Female);
            TFlexDate date;
            date.Date1 = {static_cast<std::int16_t>(person.year), 0, 0, genealogy::TDateQualifier::None};
            reader.AddIndivEvent(birth, indiv, date, nullptr, "", "", true, false, false, false);
        }
    }

    // What a sorting proxy of the toolkit gives when it compares the names without regard to
    // case, then the years, each sort starting from the order the last one left.
    static std::vector<int> ToolkitOrder(QAbstractItemModel& source, const std::vector<Qt::SortOrder>& sorts)
    {
        class Reference : public QSortFilterProxyModel {
        protected:
            bool lessThan(const QModelIndex& left, const QModelIndex& right) const override
            {
                const QAbstractItemModel& model = *sourceModel();
                const int names = model.index(left.row(), 1).data(Qt::EditRole).toString().compare(
                    model.index(right.row(), 1).data(Qt::EditRole).toString(), Qt::CaseInsensitive);
                if (names != 0)
                    return names < 0;
                return model.index(left.row(), 2).data(Qt::EditRole).toLongLong() <
                       model.index(right.row(), 2).data(Qt::EditRole).toLongLong();
            }
        } reference;
        reference.setSourceModel(&source);
        for (const Qt::SortOrder order : sorts)
            reference.sort(1, order);
        std::vector<int> rows;
        for (int row = 0; row < reference.rowCount(); ++row)
            rows.push_back(reference.mapToSource(reference.index(row, 0)).row());
        return rows;
    }

    // The position in the atlas's list of the person of each grid row, as focusing the row tells.
    std::vector<int> GridOrder(const TfrmSelectPeople& frame) const
    {
        QTableView& view = frame.View();
        std::vector<int> rows;
        for (int row = 0; row < view.model()->rowCount(); ++row) {
            view.setCurrentIndex(view.model()->index(row, 1));
            const TGenIndiv* person = frame.FocusedIndividual();
            int at = 0;
            while (at < static_cast<int>(database.Individuals.GetCount()) &&
                   database.Individuals.GetItem(static_cast<std::size_t>(at)) != person)
                ++at;
            rows.push_back(at);
        }
        return rows;
    }

    genealogy::TGenDatabase database;
    genealogy::TGenReader reader{database};
};

TEST_F(SortedPeople, GridOrderIsTheToolkitsCaseInsensitiveStableSortEitherWay)
{
    TfrmSelectPeople frame(database);
    TIndivDataSource source(database);
    QTableView& view = frame.View();
    ASSERT_EQ(view.model()->rowCount(), 12);
    EXPECT_EQ(GridOrder(frame), ToolkitOrder(source, {Qt::AscendingOrder}));
    view.sortByColumn(1, Qt::DescendingOrder);
    EXPECT_EQ(GridOrder(frame), ToolkitOrder(source, {Qt::AscendingOrder, Qt::DescendingOrder}));
    // Any column sorts by the name and the year.
    view.sortByColumn(3, Qt::AscendingOrder);
    EXPECT_EQ(GridOrder(frame), ToolkitOrder(source, {Qt::AscendingOrder}));
}

TEST_F(SortedPeople, TheFocusedPersonStaysFocusedThroughSortsAndRefreshes)
{
    TfrmSelectPeople frame(database);
    QTableView& view = frame.View();
    TGenIndiv* bo = database.Individuals.GetItem(2);
    for (int row = 0; row < view.model()->rowCount(); ++row)
        if (view.model()->index(row, 1).data().toString() == QStringLiteral("LEE, Bo"))
            view.setCurrentIndex(view.model()->index(row, 1));
    ASSERT_EQ(frame.FocusedIndividual(), bo);
    view.sortByColumn(1, Qt::DescendingOrder);
    EXPECT_EQ(frame.FocusedIndividual(), bo);

    // A refresh after the ticks changed shows them and keeps the order and the focus.
    const QModelIndex focused = view.currentIndex();
    bo->SelectionTag = true;
    database.Individuals.GetItem(0)->SelectionTag = true;
    frame.RefreshGrid();
    frame.UpdateSelectedCount();
    EXPECT_EQ(frame.FocusedIndividual(), bo);
    EXPECT_EQ(view.currentIndex(), focused);
    EXPECT_EQ(view.model()->index(focused.row(), 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(frame.SelectedCount(), 2);
}

TEST_F(SortedPeople, ARefreshAfterPeopleWereAddedShowsThemInOrder)
{
    TfrmSelectPeople frame(database);
    TIndivDataSource source(database);
    reader.AddIndividual(100, "Aa", "Aaron", genealogy::TGenSex::Male);
    frame.RefreshGrid();
    EXPECT_EQ(frame.View().model()->rowCount(), static_cast<int>(database.Individuals.GetCount()));
    // Folded to lower case, "[" and "_" go before every letter.
    EXPECT_EQ(frame.View().model()->index(0, 1).data().toString(), QStringLiteral("[Bracket, Ed"));
    EXPECT_EQ(frame.View().model()->index(1, 1).data().toString(), QStringLiteral("_Under, Di"));
    EXPECT_EQ(frame.View().model()->index(2, 1).data().toString(), QStringLiteral("Aaron, Aa"));
    EXPECT_EQ(GridOrder(frame), ToolkitOrder(source, {Qt::AscendingOrder}));
}

}  // namespace
}  // namespace orvane::atlas
