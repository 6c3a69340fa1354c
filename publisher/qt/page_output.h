#pragma once

// Pages printed or exported: a picture at 20 pixels per millimetre written as PNG, BMP, JPEG or
// GIF, a PDF page of the page's exact size, and a printed page. Every function returns an empty
// string on success and the message for the user otherwise; files are written as every export is
// (export_file.h).

#include <QImage>
#include <QSize>
#include <QString>

#include "publisher/core/dtp_document.h"

class QPrinter;

namespace orvane::publisher {

inline constexpr double kExportPixelsPerMm = 20;

// Round(width x 20) by Round(height x 20) pixels, halves to even.
QSize PageImageSize(const TdtpPage& page);

// The message for a page whose picture would exceed the drawing engine's cap of 2^28 pixels,
// naming its size; empty when the picture can be made.
QString PageImageSizeError(const TdtpPage& page);

// The page as a picture of PageImageSize; a null image (and the message) when it is too large.
QImage RenderPageImage(const TdtpDocument& document, const TdtpPage& page, QString* error = nullptr);

// Renders and writes the picture in the format the file name's extension picks.
QString ExportPageImage(const TdtpDocument& document, const TdtpPage& page, const QString& fileName);

// One PDF page of the page's exact size (no margins, 1:1), vector shapes and text, pictures at
// their own pixels, fonts embedded as subsets.
QString ExportPagePdf(const TdtpDocument& document, const TdtpPage& page, const QString& fileName);

// Prints the page on a printer preset to the page's size: the whole paper, 1:1 from the top left.
QString PrintPage(const TdtpDocument& document, const TdtpPage& page, QPrinter& printer);

// Presets a printer's page to the page's size and orientation with no margins.
void PresetPrinter(const TdtpPage& page, QPrinter& printer);

}  // namespace orvane::publisher
