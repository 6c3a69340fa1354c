#pragma once

// The lines of a text file the user imports, decoded to UTF-8 once when the file is opened:
// - a UTF-8 byte-order mark is dropped;
// - a UTF-16 byte-order mark (either order) decodes the file as UTF-16;
// - otherwise valid UTF-8 stays as it is, and anything else is read as windows-1252.
// A line ends at a line feed, with any carriage returns right before it (CR LF, and the CR CR LF
// of a CR LF writer whose line ends were converted once more), or at a carriage return that no
// line feed follows (old Mac files, and a lone one in any other file). A last line without a line
// end is a line too, and a file that ends in a line end has no empty line after it.
// NUL characters are dropped, the rest of the text kept; DroppedNuls tells how many there were.
//
// The file is mapped read-only and never changed. UTF-8 files without NULs are read in place.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "places/mapped_file.h"

namespace orvane::atlas {

enum class TTextFileEncoding { Utf8, Utf8WithMark, Utf16LittleEndian, Utf16BigEndian, Windows1252 };

// "UTF-8", "UTF-8 with byte-order mark", "UTF-16LE", "UTF-16BE", "windows-1252".
const char* TextFileEncodingName(TTextFileEncoding encoding);

// Where a line starts: its offset in the decoded text and its number, from 1.
struct TTextFileMark {
    std::size_t Offset = 0;
    std::size_t Line = 1;
};

class TTextFileLines {
public:
    // Throws std::system_error when the file cannot be opened or read.
    explicit TTextFileLines(const std::filesystem::path& fileName);
    // Lines of text already in memory (UTF-8 or any of the encodings above, as bytes).
    explicit TTextFileLines(std::string bytes);
    // The text points into the object itself.
    TTextFileLines(const TTextFileLines&) = delete;
    TTextFileLines& operator=(const TTextFileLines&) = delete;

    TTextFileEncoding Encoding() const { return encoding_; }
    // How many NUL characters were dropped, and the line of the first of them (0 for none).
    std::size_t DroppedNuls() const { return droppedNuls_; }
    std::size_t FirstNulLine() const { return firstNulLine_; }

    bool AtEnd() const { return next_.Offset >= text_.size(); }
    // The next line without its line end, valid as long as this object; nothing at the end.
    std::optional<std::string_view> NextLine();

    // Where the next line starts, to come back to with Seek.
    TTextFileMark Mark() const { return next_; }
    void Seek(const TTextFileMark& mark);

private:
    // Where a line ends: the end of its text and the start of the next line.
    struct TLineEnd {
        std::size_t TextEnd = 0;
        std::size_t Next = 0;
    };
    // The first of one byte at or after a place in the text, kept for the lines after: in a file
    // of carriage-return lines the next line feed lies far on or nowhere, as the next carriage
    // return does in a file of line feeds, and seeking it from every line would read the rest of
    // the file each time.
    class TNextByte {
    public:
        explicit TNextByte(char byte) : byte_(byte) {}
        // Where the byte is next at or after `start`; the text's size for nowhere.
        std::size_t From(std::string_view text, std::size_t start);
        // The text changed: nothing found so far holds.
        void Forget() { soughtFrom_ = std::string_view::npos; }

    private:
        char byte_;
        std::size_t soughtFrom_ = std::string_view::npos;
        std::size_t at_ = 0;
    };
    TLineEnd LineEndFrom(std::size_t start);
    void Decode(std::string_view bytes);
    void DropNuls();

    std::optional<places::MappedFile> file_;
    std::string owned_;
    std::string decoded_;
    std::string_view text_;
    TTextFileMark next_;
    TNextByte nextFeed_{'\n'};
    TNextByte nextReturn_{'\r'};
    std::size_t droppedNuls_ = 0;
    std::size_t firstNulLine_ = 0;
    TTextFileEncoding encoding_ = TTextFileEncoding::Utf8;
};

}  // namespace orvane::atlas
