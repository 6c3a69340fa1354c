#pragma once

// Reads a GEDCOM file into a tree of lines, keeping only the tags its caller asks for: a line
// with any other tag is dropped together with every deeper line below it, so a large file with
// many sources and notes keeps only what the caller uses. The file is streamed line by line and
// its text is turned into UTF-8 on the way (see gedcom_charset.h).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "genealogy/gedcom/gedcom_charset.h"
#include "genealogy/gedcom/gedcom_tags.h"
#include "genealogy/memory/gedcom_arena.h"

namespace orvane::genealogy {

// One kept line. Its sub-lines are the kept lines directly below it, in file order.
class TGedcomItem {
public:
    class SubRange;

    GedcomTagCode Tag() const { return tag_; }
    std::string_view GetTagName() const { return GedcomTagName(tag_); }
    int Level() const { return level_; }
    // The cross-reference identifier of a record line, without the at signs.
    std::string_view XRef() const { return {xref_, xrefSize_}; }
    // The trimmed value; empty when the value is a pointer.
    std::string_view Value() const { return isPointer_ ? std::string_view{} : std::string_view{value_, valueSize_}; }
    // A value that was enclosed in at signs, without them.
    std::string_view Pointer() const { return isPointer_ ? std::string_view{value_, valueSize_} : std::string_view{}; }
    const TGedcomItem* Parent() const { return parent_; }
    // Which export of the file a record belongs to: 0, or, in a file that holds several exports
    // back to back, the number of trailers before it. Each export names its own records.
    std::size_t Export() const { return export_; }

    // The first direct sub-line with the tag, or null.
    const TGedcomItem* FindSub(GedcomTagCode tag) const;
    // The direct sub-lines whose tag is in the set, in file order.
    std::vector<const TGedcomItem*> SubItemsInSet(const TGedcomTagSet& tags) const;
    SubRange Subs() const;

    class SubIterator {
    public:
        using value_type = const TGedcomItem*;
        using difference_type = std::ptrdiff_t;
        SubIterator() = default;
        explicit SubIterator(const TGedcomItem* item) : item_(item) {}
        const TGedcomItem* operator*() const { return item_; }
        SubIterator& operator++() { item_ = item_->nextSibling_; return *this; }
        SubIterator operator++(int) { auto copy = *this; ++*this; return copy; }
        bool operator==(const SubIterator&) const = default;

    private:
        const TGedcomItem* item_ = nullptr;
    };

    class SubRange {
    public:
        explicit SubRange(const TGedcomItem* first) : first_(first) {}
        SubIterator begin() const { return SubIterator(first_); }
        SubIterator end() const { return SubIterator(); }

    private:
        const TGedcomItem* first_;
    };

private:
    friend class TGedcomFile;

    // Appends `sub` after `lastSub`, the last sub-line added so far (null for none), which the
    // loader keeps so that items need not.
    void addSub(TGedcomItem& sub, TGedcomItem* lastSub);

    // Items and their texts live in their file's arena and link to each other without owning:
    // the arena frees them all at once, so no tree walk (and no deep recursion) is ever needed,
    // and a file of a million lines costs a few large allocations instead of millions. A large
    // file holds millions of items, so they are kept small: texts as a start and a 32-bit size.
    const char* xref_ = nullptr;
    const char* value_ = nullptr;  // the pointer's text when isPointer_
    TGedcomItem* parent_ = nullptr;
    TGedcomItem* firstSub_ = nullptr;
    TGedcomItem* nextSibling_ = nullptr;
    std::uint32_t xrefSize_ = 0;
    std::uint32_t valueSize_ = 0;
    GedcomTagCode tag_ = UnknownGedcomTag;
    std::uint8_t level_ = 0;
    bool isPointer_ = false;
    std::uint16_t export_ = 0;
};

using TGedcomList = std::vector<const TGedcomItem*>;

// Takes the records of a file as they are read, so that a large file need not be held whole:
// a record that is not kept is handed over once its last line is read, and its lines are
// forgotten as soon as the next record begins.
class TGedcomRecordHandler {
public:
    virtual ~TGedcomRecordHandler() = default;
    // Asked as a record begins: whether it stays in the file (in Header(), Individuals() and the
    // other lists) for as long as the file lives.
    virtual bool Keeps(GedcomTagCode recordTag) = 0;
    // Every record, kept or not, once its last line is read.
    virtual void Complete(const TGedcomItem& record) = 0;
    // The text was not in the set it seemed to be in: the file is read again from its start in
    // another set, and every record is handed over again.
    virtual void Restart() = 0;
};

class TGedcomFile {
public:
    TGedcomFile();
    ~TGedcomFile();
    TGedcomFile(TGedcomFile&&) noexcept;
    TGedcomFile& operator=(TGedcomFile&&) noexcept;
    TGedcomFile(const TGedcomFile&) = delete;
    TGedcomFile& operator=(const TGedcomFile&) = delete;

    // Clears the file, then reads it. A file that cannot be opened throws std::runtime_error;
    // malformed lines never throw.
    void LoadFromFile(const std::filesystem::path& fileName, const TGedcomTagSet& tags);
    // The same for any seekable stream (reading it again from the start is how text that is
    // not in the set it claims is reread in another).
    void LoadFromStream(std::istream& input, const TGedcomTagSet& tags);
    // The same, handing each record to `handler` as it is read; only the records it keeps stay.
    void LoadFromStream(std::istream& input, const TGedcomTagSet& tags, TGedcomRecordHandler& handler);
    void Clear();

    const std::filesystem::path& FileName() const { return fileName_; }
    const TGedcomItem* Header() const { return header_; }
    const TGedcomItem* Trailer() const { return trailer_; }
    const TGedcomList& Individuals() const { return individuals_; }
    const TGedcomList& Families() const { return families_; }
    const TGedcomList& Objects() const { return objects_; }
    const TGedcomList& Notes() const { return notes_; }
    const TGedcomList& Repositories() const { return repositories_; }
    const TGedcomList& Sources() const { return sources_; }
    const TGedcomList& Submitters() const { return submitters_; }

    // The character set the text was read in.
    GedcomCharset CharacterSet() const { return charset_; }
    // What the user should know about the reading: text reread in another character set, lines
    // left out, records after the trailer, a file that ends without its trailer.
    const std::vector<std::string>& Warnings() const { return warnings_; }
    // The lines that hold zero bytes (a damaged region), which were left out with the lines
    // after them up to the next record.
    std::size_t DamagedLines() const { return damagedLines_; }

private:
    static TGedcomItem& makeItem(TGedcomArena& arena);
    void load(std::istream& input, const TGedcomTagSet& tags, TGedcomRecordHandler* handler);
    // Reads the lines in one set; what decoding the kept lines showed of it.
    TGedcomDecoding loadLines(std::istream& input, const TGedcomEncoding& encoding, const TGedcomTagSet& tags,
                              TGedcomRecordHandler* handler);
    void addRecord(TGedcomItem& record);

    std::filesystem::path fileName_;
    std::unique_ptr<TGedcomArena> pool_;     // the kept records
    std::unique_ptr<TGedcomArena> scratch_;  // the record being read when it is not kept
    const TGedcomItem* header_ = nullptr;
    const TGedcomItem* trailer_ = nullptr;
    TGedcomList individuals_, families_, objects_, notes_, repositories_, sources_, submitters_;
    GedcomCharset charset_ = GedcomCharset::Utf8;
    std::vector<std::string> warnings_;
    std::size_t damagedLines_ = 0;
};

inline TGedcomItem::SubRange TGedcomItem::Subs() const { return SubRange(firstSub_); }

}  // namespace orvane::genealogy
