// Pictures reach the Publisher as image files the user inserts and as the PNG bytes kept in a
// page file: any bytes must decode within the picture limit or be refused, never crash. The first
// byte picks the way in: the page file's PNG, or an image file of one of the extensions the
// insert dialog offers.
#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "publisher/qt/page_painter.h"
#include "publisher/qt/picture_import.h"

namespace {

std::filesystem::path Folder()
{
    static const std::filesystem::path folder = [] {
        const auto path = std::filesystem::temp_directory_path() / ("orvane-picture-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvane::publisher;
    if (size < 1)
        return 0;
    const std::uint8_t way = data[0] % 5;
    ++data;
    --size;
    if (way == 0) {
        const QImage image = DecodePng(std::vector<std::uint8_t>(data, data + size));
        (void)image.isNull();
        return 0;
    }
    static const char* const kExtensions[] = {"png", "jpg", "gif", "bmp"};
    const std::filesystem::path file = Folder() / (std::string("picture.") + kExtensions[way - 1]);
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const TPictureImport imported = ImportPictureFile(QString::fromStdString(file.string()));
    // A recognised picture gives a shape or a message, never both and never neither.
    if (imported.Recognised && (imported.Shape == nullptr) == imported.Error.isEmpty())
        __builtin_trap();
    return 0;
}
