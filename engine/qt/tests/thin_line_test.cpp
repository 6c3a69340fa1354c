#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>

#include "engine/qt/thin_line.h"

namespace orvane::engine {
namespace {

constexpr QRgb kWhite = 0xFFFFFFFFu;
constexpr QRgb kInk = 0xFFC80000u;

QPen ThinPen()
{
    QPen pen(QColor::fromRgb(kInk), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setCosmetic(true);
    return pen;
}

// A bitmap and a painter's image of the same size, both white, to draw the same line on.
struct SideBySide {
    SideBySide(int width, int height) : painted(width, height, QImage::Format_RGB32)
    {
        written.SetSize(width, height);
        written.Fill(clWhite);
        painted.fill(kWhite);
    }

    // The first pixel within `area` where the two differ, described; empty when none does.
    // Both are white again in the area afterwards.
    std::string DifferenceWithin(const QRect& area)
    {
        std::string difference;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            auto* paintedRow = reinterpret_cast<QRgb*>(painted.scanLine(y));
            TGPixel* writtenRow = written.ScanLine(y);
            for (int x = area.left(); x <= area.right(); ++x) {
                if (difference.empty() && paintedRow[x] != writtenRow[x]) {
                    std::ostringstream text;
                    text << "pixel " << x << "," << y << " painted " << std::hex << paintedRow[x] << " written "
                         << writtenRow[x];
                    difference = text.str();
                }
                paintedRow[x] = kWhite;
                writtenRow[x] = kWhite;
            }
        }
        return difference;
    }

    TGBitmap written;
    QImage painted;
};

// The painter's line, as the renderer's reference draws a chain of two points.
void PaintLine(QPainter& painter, TPoint from, TPoint to)
{
    const QPoint points[] = {{from.X, from.Y}, {to.X, to.Y}};
    painter.drawPolyline(points, 2);
}

TEST(ThinLines, EveryLineUpToTheLongestIsThePaintersLine)
{
    // Every direction and length the writer accepts, from one point in the middle: the
    // painter's rounding depends on nothing else for a line that is not cut.
    constexpr int kReach = kLongestWrittenLine;
    constexpr int kSize = 2 * kReach + 5;
    const TPoint centre{kReach + 2, kReach + 2};
    SideBySide pictures(kSize, kSize);
    QPainter painter(&pictures.painted);
    painter.setPen(ThinPen());
    int compared = 0;
    for (int dy = -kReach; dy <= kReach; ++dy) {
        for (int dx = -kReach; dx <= kReach; ++dx) {
            const TPoint end{centre.X + dx, centre.Y + dy};
            if (!WritesThinLine(pictures.written, centre, end))
                continue;
            PaintLine(painter, centre, end);
            WriteThinLine(pictures.written, centre, end, kInk);
            const QRect around = QRect(QPoint(centre.X, centre.Y), QPoint(end.X, end.Y)).normalized().adjusted(-1, -1, 1, 1);
            const std::string difference = pictures.DifferenceWithin(around);
            ASSERT_EQ(difference, "") << "line by " << dx << "," << dy;
            ++compared;
        }
    }
    EXPECT_EQ(compared, (2 * kReach + 1) * (2 * kReach + 1) - 1);
}

TEST(ThinLines, LinesAlongTheEdgesAndIntoTheCornersAreThePaintersLines)
{
    // Every line between two pixels of a small picture, the ones on its edges and corners too.
    constexpr int kWidth = 9;
    constexpr int kHeight = 7;
    SideBySide pictures(kWidth, kHeight);
    QPainter painter(&pictures.painted);
    painter.setPen(ThinPen());
    for (int from = 0; from < kWidth * kHeight; ++from) {
        for (int to = 0; to < kWidth * kHeight; ++to) {
            const TPoint start{from % kWidth, from / kWidth};
            const TPoint end{to % kWidth, to / kWidth};
            if (from == to)
                continue;
            ASSERT_TRUE(WritesThinLine(pictures.written, start, end));
            PaintLine(painter, start, end);
            WriteThinLine(pictures.written, start, end, kInk);
            ASSERT_EQ(pictures.DifferenceWithin(QRect(0, 0, kWidth, kHeight)), "")
                << start.X << "," << start.Y << " to " << end.X << "," << end.Y;
        }
    }
}

TEST(ThinLines, OnlyShortLinesWithBothEndsOnThePictureAreWritten)
{
    TGBitmap bitmap;
    bitmap.SetSize(200, 100);
    constexpr int kLongest = kLongestWrittenLine;
    struct Case {
        const char* Name;
        TPoint From;
        TPoint To;
        bool Written;
    };
    const Case cases[] = {
        {"the longest across", {10, 10}, {10 + kLongest, 10}, true},
        {"one longer across", {10, 10}, {11 + kLongest, 10}, false},
        {"the longest downwards, slanted", {50, 5}, {40, 5 + kLongest}, true},
        {"one longer upwards", {50, 6 + kLongest}, {50, 5}, false},
        {"into the bottom right corner", {190, 90}, {199, 99}, true},
        {"past the right edge", {190, 90}, {200, 95}, false},
        {"past the bottom edge", {190, 90}, {195, 100}, false},
        {"from left of the picture", {-1, 10}, {5, 10}, false},
        {"from above the picture", {5, -1}, {5, 10}, false},
        {"a point", {7, 7}, {7, 7}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WritesThinLine(bitmap, c.From, c.To), c.Written) << c.Name;
}

}  // namespace
}  // namespace orvane::engine
