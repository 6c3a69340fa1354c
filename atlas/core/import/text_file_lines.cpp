#include "atlas/core/import/text_file_lines.h"

#include "text/code_page.h"
#include "text/utf16.h"
#include "text/utf8.h"

#include <algorithm>

namespace orvane::atlas {

const char* TextFileEncodingName(TTextFileEncoding encoding)
{
    switch (encoding) {
    case TTextFileEncoding::Utf8:
        return "UTF-8";
    case TTextFileEncoding::Utf8WithMark:
        return "UTF-8 with byte-order mark";
    case TTextFileEncoding::Utf16LittleEndian:
        return "UTF-16LE";
    case TTextFileEncoding::Utf16BigEndian:
        return "UTF-16BE";
    case TTextFileEncoding::Windows1252:
        return "windows-1252";
    }
    return "UTF-8";
}

TTextFileLines::TTextFileLines(const std::filesystem::path& fileName) : file_(std::in_place, fileName)
{
    const auto bytes = file_->bytes();
    Decode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    DropNuls();
}

TTextFileLines::TTextFileLines(std::string bytes) : owned_(std::move(bytes))
{
    Decode(owned_);
    DropNuls();
}

// A NUL would end the text wherever it is handed on as a C string (the XML of a saved atlas):
// the rest of its cell would be lost with it.
void TTextFileLines::DropNuls()
{
    const std::size_t first = text_.find('\0');
    if (first == std::string_view::npos)
        return;
    for (std::size_t start = 0; start <= first; start = LineEndFrom(start).Next)
        ++firstNulLine_;
    std::string kept;
    kept.reserve(text_.size());
    for (const char c : text_) {
        if (c == '\0')
            ++droppedNuls_;
        else
            kept += c;
    }
    decoded_ = std::move(kept);
    text_ = decoded_;
    nextFeed_.Forget();
    nextReturn_.Forget();
}

void TTextFileLines::Decode(std::string_view bytes)
{
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        encoding_ = TTextFileEncoding::Utf8WithMark;
        bytes.remove_prefix(3);
        if (!text::IsValidUtf8(bytes)) {
            // A marked file with damaged bytes: they read as U+FFFD, the rest stays.
            decoded_ = text::encodeUtf8(text::decodeUtf8(bytes));
            text_ = decoded_;
            return;
        }
        text_ = bytes;
        return;
    }
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        const bool little = bytes[0] == '\xFF';
        encoding_ = little ? TTextFileEncoding::Utf16LittleEndian : TTextFileEncoding::Utf16BigEndian;
        decoded_ = text::utf16BytesToUtf8(bytes.substr(2), little ? text::ByteOrder::LittleEndian : text::ByteOrder::BigEndian);
        text_ = decoded_;
        return;
    }
    if (text::IsValidUtf8(bytes)) {
        encoding_ = TTextFileEncoding::Utf8;
        text_ = bytes;
        return;
    }
    encoding_ = TTextFileEncoding::Windows1252;
    decoded_ = text::windows1252ToUtf8(bytes);
    text_ = decoded_;
}

std::optional<std::string_view> TTextFileLines::NextLine()
{
    if (AtEnd())
        return std::nullopt;
    const std::size_t start = next_.Offset;
    const TLineEnd end = LineEndFrom(start);
    next_.Offset = end.Next;
    ++next_.Line;
    return text_.substr(start, end.TextEnd - start);
}

std::size_t TTextFileLines::TNextByte::From(std::string_view text, std::size_t start)
{
    // What was found holds for any place from where it was sought up to it.
    if (start < soughtFrom_ || start > at_) {
        soughtFrom_ = start;
        at_ = std::min(text.find(byte_, start), text.size());
    }
    return at_;
}

TTextFileLines::TLineEnd TTextFileLines::LineEndFrom(std::size_t start)
{
    const std::size_t feed = nextFeed_.From(text_, start);
    const std::size_t carriageReturn = nextReturn_.From(text_, start);
    if (carriageReturn >= feed)
        return {feed, std::min(feed + 1, text_.size())};
    // Carriage returns right before a line feed belong to its line end; one followed by other
    // text ends a line by itself.
    if (feed < text_.size() && text_.find_first_not_of('\r', carriageReturn) == feed)
        return {carriageReturn, feed + 1};
    return {carriageReturn, carriageReturn + 1};
}

void TTextFileLines::Seek(const TTextFileMark& mark)
{
    next_ = mark;
    next_.Offset = std::min(next_.Offset, text_.size());
}

}  // namespace orvane::atlas
