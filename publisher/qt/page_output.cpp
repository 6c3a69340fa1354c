#include "publisher/qt/page_output.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <cmath>
#include <vector>

#include "engine/core/render/bitmap.h"
#include "publisher/qt/export_file.h"
#include "publisher/qt/image_filer.h"
#include "publisher/qt/page_painter.h"

namespace orvane::publisher {
namespace {

constexpr double kPointsPerMm = 72 / 25.4;

int RoundPixels(double mm)
{
    return static_cast<int>(std::nearbyint(mm * kExportPixelsPerMm));
}

// The page's size for printers; Portrait means "as given": the size has the page's own sides.
QPageLayout ExactLayout(const TdtpPage& page)
{
    const QPageSize size(QSizeF(page.Width(), page.Height()), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Qt's PDF pages are whole points (297 mm becomes 842 pt instead of 841.89). The writer makes the
// page the next whole points up, drawing from its top-left corner; this then narrows each page's
// MediaBox to the exact size, keeping the top-left corner (a box may start above y = 0), and moves
// the cross-reference offsets behind each change. False when the file is not as Qt writes it.
bool NarrowMediaBoxes(QByteArray& pdf, double widthPoints, double heightPoints)
{
    const QByteArray key("/MediaBox [");
    std::vector<std::pair<qsizetype, qsizetype>> changes;  // position, length difference
    for (qsizetype at = pdf.indexOf(key); at >= 0; at = pdf.indexOf(key, at + 1)) {
        const qsizetype open = at + key.size();
        const qsizetype close = pdf.indexOf(']', open);
        if (close < 0)
            return false;
        const QList<QByteArray> values = pdf.mid(open, close - open).simplified().split(' ');
        if (values.size() != 4)
            return false;
        const double top = values[3].toDouble();
        // Whole-point pages (Letter is 792 x 612) keep their box; no "-0" from rounding.
        const double bottom = std::max(0.0, top - heightPoints);
        const QByteArray exact = QByteArray::number(0) + ' ' + QByteArray::number(bottom < 5e-5 ? 0.0 : bottom, 'f', 4) + ' ' +
                                 QByteArray::number(widthPoints, 'f', 4) + ' ' + QByteArray::number(top, 'f', 4);
        pdf.replace(open, close - open, exact);
        changes.emplace_back(open, exact.size() - (close - open));
    }
    const qsizetype start = pdf.lastIndexOf("startxref");
    if (changes.empty() || start < 0)
        return false;
    const auto shifted = [&changes](qsizetype offset) {
        qsizetype result = offset;
        for (const auto& [position, difference] : changes)
            if (offset > position)
                result += difference;
        return result;
    };
    // "startxref" EOL offset EOL: the offset of the "xref" table, then the table's entries.
    qsizetype numberAt = start + 9;
    while (numberAt < pdf.size() && (pdf[numberAt] == '\n' || pdf[numberAt] == '\r'))
        ++numberAt;
    qsizetype numberEnd = numberAt;
    while (numberEnd < pdf.size() && pdf[numberEnd] >= '0' && pdf[numberEnd] <= '9')
        ++numberEnd;
    bool ok = false;
    const qsizetype table = shifted(pdf.mid(numberAt, numberEnd - numberAt).toLongLong(&ok));
    if (!ok || !pdf.mid(table).startsWith("xref"))
        return false;
    pdf.replace(numberAt, numberEnd - numberAt, QByteArray::number(table));
    // Entries are 20 bytes: ten digits of offset, blank, five digits, blank, 'n' or 'f', EOL.
    qsizetype line = pdf.indexOf('\n', pdf.indexOf('\n', table) + 1) + 1;
    while (line + 20 <= pdf.size() && pdf[line + 17] == 'n') {
        const qsizetype offset = pdf.mid(line, 10).toLongLong(&ok);
        if (!ok)
            return false;
        pdf.replace(line, 10, QByteArray::number(shifted(offset)).rightJustified(10, '0'));
        line += 20;
    }
    return true;
}

}  // namespace

QSize PageImageSize(const TdtpPage& page)
{
    return {RoundPixels(page.Width()), RoundPixels(page.Height())};
}

QString PageImageSizeError(const TdtpPage& page)
{
    const QSize size = PageImageSize(page);
    if (static_cast<std::int64_t>(size.width()) * size.height() <= engine::TGBitmap::kMaxPixels)
        return {};
    return QStringLiteral("The page of %1 x %2 mm would make a picture of %3 x %4 pixels, more than the %5 pixels "
                          "that can be exported. Make the page smaller.")
        .arg(page.Width())
        .arg(page.Height())
        .arg(size.width())
        .arg(size.height())
        .arg(engine::TGBitmap::kMaxPixels);
}

QImage RenderPageImage(const TdtpDocument& document, const TdtpPage& page, QString* error)
{
    const QString tooLarge = PageImageSizeError(page);
    if (!tooLarge.isEmpty()) {
        if (error != nullptr)
            *error = tooLarge;
        return {};
    }
    QImage image(PageImageSize(page), QImage::Format_RGB32);
    if (image.isNull()) {
        if (error != nullptr)
            *error = QStringLiteral("There is not enough memory for a picture of the page.");
        return {};
    }
    image.setDotsPerMeterX(static_cast<int>(kExportPixelsPerMm * 1000));
    image.setDotsPerMeterY(static_cast<int>(kExportPixelsPerMm * 1000));
    image.fill(Qt::white);
    QPainter painter(&image);
    PagePainter().PaintPage(painter, document, page, kExportPixelsPerMm);
    return image;
}

QString ExportPageImage(const TdtpDocument& document, const TdtpPage& page, const QString& fileName)
{
    if (!TdtpImageFiler::FormatOf(fileName))
        return QStringLiteral("Unknown image format: %1 (use .jpg, .jpeg, .gif, .png or .bmp)").arg(fileName);
    if (QString error = ExportTargetError(fileName); !error.isEmpty())
        return error;
    QString error;
    const QImage image = RenderPageImage(document, page, &error);
    if (image.isNull())
        return error;
    return TdtpImageFiler::Write(image, fileName);
}

QString ExportPagePdf(const TdtpDocument& document, const TdtpPage& page, const QString& fileName)
{
    if (QString error = ExportTargetError(fileName); !error.isEmpty())
        return error;
    const double widthPoints = page.Width() * kPointsPerMm;
    const double heightPoints = page.Height() * kPointsPerMm;
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Orvane Publisher"));
        writer.setResolution(1200);
        const QPageSize wholePoints(QSize(static_cast<int>(std::ceil(widthPoints - 1e-6)),
                                          static_cast<int>(std::ceil(heightPoints - 1e-6))),
                                    QString(), QPageSize::ExactMatch);
        if (!writer.setPageLayout(QPageLayout(wholePoints, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0))))
            return QStringLiteral("The PDF page of %1 x %2 mm could not be set up.").arg(page.Width()).arg(page.Height());
        QPainter painter;
        if (!painter.begin(&writer))
            return QStringLiteral("Cannot write %1.").arg(fileName);
        PagePainter().PaintPage(painter, document, page, writer.resolution() / 25.4);
        painter.end();
    }
    if (!NarrowMediaBoxes(pdf, widthPoints, heightPoints))
        return QStringLiteral("The PDF writer made a page this program cannot size exactly.");
    return WriteExportFile(fileName, pdf);
}

void PresetPrinter(const TdtpPage& page, QPrinter& printer)
{
    // The layout first: setting it replaces the full-page mode as well.
    printer.setPageLayout(ExactLayout(page));
    printer.setFullPage(true);
}

QString PrintPage(const TdtpDocument& document, const TdtpPage& page, QPrinter& printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return QStringLiteral("The printer could not start printing.");
    // Full page: the painter's origin is the paper's top-left corner.
    PagePainter().PaintPage(painter, document, page, printer.resolution() / 25.4);
    if (!painter.end())
        return QStringLiteral("The printer could not finish the page.");
    return {};
}

}  // namespace orvane::publisher
