#include "genealogy/gedcom/gedcom_parser.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <new>
#include <optional>
#include <stdexcept>
#include <type_traits>


#include "genealogy/gedcom/gedcom_line.h"
#include "genealogy/gedcom/gedcom_line_reader.h"
#include "genealogy/import_warnings.h"

namespace orvane::genealogy {

namespace {

constexpr GedcomTagCode HeadTag = TagCode("HEAD");
constexpr GedcomTagCode TrailerTag = TagCode("TRLR");

// Items keep 32-bit sizes; a longer line is refused rather than cut short.
std::uint32_t TextSize(std::string_view text)
{
    if (text.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::runtime_error("The GEDCOM file has a line too long to read");
    return static_cast<std::uint32_t>(text.size());
}

// A copy of the text in the pool, as an item keeps it.
void StoreText(TGedcomArena& pool, std::string_view text, const char*& copy, std::uint32_t& size)
{
    size = TextSize(text);
    copy = pool.store(text);
}

void Rewind(std::istream& input)
{
    input.clear();
    input.seekg(0);
    if (!input)
        throw std::runtime_error("The GEDCOM input cannot be read from its start again");
}

}  // namespace

// Items are made in the file's arena and never destroyed one by one: they hold nothing that
// needs it, and the arena frees a whole tree without walking it.
TGedcomItem& TGedcomFile::makeItem(TGedcomArena& arena)
{
    static_assert(std::is_trivially_destructible_v<TGedcomItem>, "items are freed with their blocks");
    return *new (arena.allocate(sizeof(TGedcomItem), alignof(TGedcomItem))) TGedcomItem();
}

void TGedcomItem::addSub(TGedcomItem& sub, TGedcomItem* lastSub)
{
    sub.parent_ = this;
    if (lastSub == nullptr)
        firstSub_ = &sub;
    else
        lastSub->nextSibling_ = &sub;
}

const TGedcomItem* TGedcomItem::FindSub(GedcomTagCode tag) const
{
    for (const TGedcomItem* sub : Subs())
        if (sub->tag_ == tag)
            return sub;
    return nullptr;
}

std::vector<const TGedcomItem*> TGedcomItem::SubItemsInSet(const TGedcomTagSet& tags) const
{
    std::vector<const TGedcomItem*> found;
    for (const TGedcomItem* sub : Subs())
        if (tags.contains(sub->tag_))
            found.push_back(sub);
    return found;
}

TGedcomFile::TGedcomFile() : pool_(std::make_unique<TGedcomArena>()), scratch_(std::make_unique<TGedcomArena>()) {}
TGedcomFile::~TGedcomFile() = default;
TGedcomFile::TGedcomFile(TGedcomFile&&) noexcept = default;
TGedcomFile& TGedcomFile::operator=(TGedcomFile&&) noexcept = default;

void TGedcomFile::Clear()
{
    fileName_.clear();
    pool_ = std::make_unique<TGedcomArena>();
    scratch_ = std::make_unique<TGedcomArena>();
    header_ = nullptr;
    trailer_ = nullptr;
    for (TGedcomList* list : {&individuals_, &families_, &objects_, &notes_, &repositories_, &sources_, &submitters_})
        list->clear();
    charset_ = GedcomCharset::Utf8;
    warnings_.clear();
    damagedLines_ = 0;
}

void TGedcomFile::LoadFromFile(const std::filesystem::path& fileName, const TGedcomTagSet& tags)
{
    std::ifstream input(fileName, std::ios::binary);
    if (!input)
        throw std::runtime_error("Cannot open the file " + fileName.string());
    LoadFromStream(input, tags);
    fileName_ = fileName;
}

void TGedcomFile::LoadFromStream(std::istream& input, const TGedcomTagSet& tags) { load(input, tags, nullptr); }

void TGedcomFile::LoadFromStream(std::istream& input, const TGedcomTagSet& tags, TGedcomRecordHandler& handler)
{
    load(input, tags, &handler);
}

void TGedcomFile::load(std::istream& input, const TGedcomTagSet& tags, TGedcomRecordHandler* handler)
{
    Clear();
    const TGedcomEncoding encoding = DetectGedcomEncoding(input);
    Rewind(input);
    charset_ = encoding.charset;
    const TGedcomDecoding first = loadLines(input, encoding, tags, handler);
    if (!NeedsCharsetReview(encoding, first))
        return;  // a file whose text fits its set is never second-guessed

    Rewind(input);
    const TGedcomCharsetReview review = ReviewGedcomCharset(input, encoding);
    if (!review.reread) {
        if (!review.warning.empty())
            warnings_.push_back(review.warning);
        return;
    }
    // Read again from the start, in the set found.
    Clear();
    if (!review.warning.empty())
        warnings_.push_back(review.warning);
    Rewind(input);
    charset_ = review.reread->charset;
    if (handler != nullptr)
        handler->Restart();
    loadLines(input, *review.reread, tags, handler);
}

void TGedcomFile::addRecord(TGedcomItem& record)
{
    struct RecordList {
        GedcomTagCode tag;
        TGedcomList TGedcomFile::*list;
    };
    static constexpr std::array<RecordList, 7> RecordLists = {{
        {TagCode("INDI"), &TGedcomFile::individuals_},
        {TagCode("FAM"), &TGedcomFile::families_},
        {TagCode("OBJE"), &TGedcomFile::objects_},
        {TagCode("NOTE"), &TGedcomFile::notes_},
        {TagCode("REPO"), &TGedcomFile::repositories_},
        {TagCode("SOUR"), &TGedcomFile::sources_},
        {TagCode("SUBM"), &TGedcomFile::submitters_},
    }};
    // A file that holds two exports keeps the first one's header and trailer.
    if (record.tag_ == HeadTag) {
        if (header_ == nullptr)
            header_ = &record;
        return;
    }
    if (record.tag_ == TrailerTag) {
        if (trailer_ == nullptr)
            trailer_ = &record;
        return;
    }
    for (const auto& entry : RecordLists)
        if (entry.tag == record.tag_)
            (this->*entry.list).push_back(&record);
}

namespace {

bool IsRecordTag(GedcomTagCode tag)
{
    static constexpr TGedcomTagSet RecordTags{"HEAD", "TRLR", "INDI", "FAM", "OBJE", "NOTE", "REPO", "SOUR", "SUBM"};
    return RecordTags.contains(tag);
}

std::string LineCount(std::size_t count) { return CountText(count) + (count == 1 ? " line" : " lines"); }

// The lines a reading leaves out because they lie in a damaged region (a bad sector, a download
// padded with zeros), and their count. A line that holds zero bytes lost its text there; the lines
// after it up to the next record may belong to a record whose start was lost, so they are left
// out too. Zeros after the trailer (a copy tool's padding) lose nothing and are not counted.
class LinesLeftOut {
public:
    // Leaves out the damaged line in `line` and the lines after it up to the next record's, which
    // it then holds; false when the input ends first.
    bool skipDamage(TGedcomLineReader& reader, std::string_view& line, std::size_t& lineNumber, bool afterTrailer)
    {
        for (;;) {
            const std::size_t zeroBytes = reader.lastLineAscii() ? 0 : reader.zeroBytesIn(line);
            if (zeroBytes > 0) {
                if (!afterTrailer && damaged_++ == 0)
                    firstLine_ = lineNumber;
                zeroBytes_ += afterTrailer ? 0 : zeroBytes;
            } else {
                std::string_view rest;
                if (ParseGedcomLineLevel(line, rest) == 0)
                    return true;
                if (!afterTrailer && std::ranges::any_of(line, [](char c) { return static_cast<unsigned char>(c) > ' '; }))
                    ++leftOut_;
            }
            if (!reader.next(line))
                return false;
            ++lineNumber;
        }
    }

    std::size_t damagedLines() const { return damaged_; }

    // "Line 2,345 holds 24,380 zero bytes ...: it and the 12 lines after it, up to the next
    // record, were left out."
    std::string warning() const
    {
        const bool one = damaged_ == 1;
        std::string text = one ? "Line " + CountText(firstLine_) + " holds " + CountText(zeroBytes_) +
                                     " zero bytes where the file's text was lost (a damaged region)"
                               : LineCount(damaged_) + " hold zero bytes where the file's text was lost (damaged regions of " +
                                     CountText(zeroBytes_) + " bytes in all, the first on line " + CountText(firstLine_) +
                                     ")";
        if (leftOut_ == 0)
            return text + ": " + (one ? "it was" : "they were") + " left out.";
        return text + ": " + (one ? "it and the " : "they and the ") + LineCount(leftOut_) +
               (one ? " after it, up to the next record," : " after them, each time up to the next record,") +
               " were left out.";
    }

private:
    std::size_t damaged_ = 0;
    std::size_t firstLine_ = 0;
    std::size_t zeroBytes_ = 0;
    std::size_t leftOut_ = 0;
};

// The records after the first trailer: a file may hold two exports back to back.
class RecordsAfterTrailer {
public:
    void add(GedcomTagCode tag)
    {
        ++records_;
        people_ += tag == IndividualTag ? 1 : 0;
        families_ += tag == FamilyTag ? 1 : 0;
    }
    std::size_t count() const { return records_; }

    std::string warning(std::size_t trailerLine) const
    {
        return "After its trailer on line " + CountText(trailerLine) + " the file holds " + CountText(records_) +
               (records_ == 1 ? " more record" : " more records") + " (" + CountText(people_) +
               (people_ == 1 ? " person, " : " people, ") + CountText(families_) +
               (families_ == 1 ? " family" : " families") +
               "), as if a second export followed the first: they were read as well.";
    }

private:
    static constexpr GedcomTagCode IndividualTag = TagCode("INDI");
    static constexpr GedcomTagCode FamilyTag = TagCode("FAM");
    std::size_t records_ = 0;
    std::size_t people_ = 0;
    std::size_t families_ = 0;
};

}  // namespace

TGedcomDecoding TGedcomFile::loadLines(std::istream& input, const TGedcomEncoding& encoding,
                                       const TGedcomTagSet& tags, TGedcomRecordHandler* handler)
{
    TGedcomLineReader reader(input, CodeUnitsOf(encoding.charset), encoding.byteOrderMarkLength);
    TGedcomLineDecoder decoder(encoding);
    // The kept lines that later lines may still belong to, from the record down; their levels
    // rise strictly, so there are never more than MaxGedcomLevel + 1 of them.
    struct OpenItem {
        TGedcomItem* item;
        TGedcomItem* lastSub;  // the last of its sub-lines so far
    };
    std::vector<OpenItem> open;
    // Lines deeper than this belong to a dropped line; no line is deeper than MaxGedcomLevel.
    constexpr int NothingDropped = MaxGedcomLevel + 1;
    int droppedLevel = NothingDropped;
    bool cutOff = false;
    // The record being read and the pool its lines go to.
    const TGedcomItem* record = nullptr;
    TGedcomArena* recordPool = pool_.get();
    const auto completeRecord = [&] {
        if (record != nullptr && handler != nullptr)
            handler->Complete(*record);
        record = nullptr;
        scratch_->rewind();
    };
    LinesLeftOut leftOut;
    // The file's trailers so far: the records after a trailer belong to the next export.
    std::size_t trailers = 0;
    std::size_t firstTrailerLine = 0;
    bool lastRecordIsTrailer = false;
    RecordsAfterTrailer afterTrailer;

    // The fields are split on the undecoded line (level, at signs, blanks and tags are ASCII in
    // every character set), so that only the texts of kept lines are ever decoded; a line of
    // plain ASCII reads the same in every character set and is not decoded at all. A line below
    // a dropped one is read no further than its level, and the value is split off only for lines
    // that are kept.
    std::string_view raw;
    std::string_view rest;
    TGedcomLine fields;
    // Lines without a level or a tag are left out and counted; a line below a dropped one is
    // read no further than its level, so its tag is not checked: nothing of it is taken anyway.
    std::size_t lineNumber = 0;
    std::size_t malformed = 0;
    std::size_t firstMalformed = 0;
    const auto countMalformed = [&] {
        if (malformed++ == 0)
            firstMalformed = lineNumber;
    };
    while (reader.next(raw)) {
        ++lineNumber;
        if (!reader.lastLineAscii() && reader.zeroBytesIn(raw) > 0) [[unlikely]] {
            if (!leftOut.skipDamage(reader, raw, lineNumber, lastRecordIsTrailer))
                break;
        }
        const int level = ParseGedcomLineLevel(raw, rest);
        if (level == NoGedcomLevel) {
            // A blank line is no fault, nor is what follows the trailer (an end-of-file mark);
            // any other has no level to place it by.
            if (!lastRecordIsTrailer &&
                std::ranges::any_of(raw, [](char c) { return static_cast<unsigned char>(c) > ' '; }))
                countMalformed();
            continue;
        }
        const bool terminated = reader.lastLineTerminated();
        if (level > droppedLevel && terminated)
            continue;
        fields.level = level;
        ParseGedcomLineTag(rest, fields);
        if (!terminated && fields.tag != TrailerTag && !(lastRecordIsTrailer && level > 0)) {
            // The last line of a file without its trailer may have been cut off mid-line.
            cutOff = true;
            break;
        }
        if (fields.tagText.empty())
            countMalformed();
        if (fields.level > droppedLevel)
            continue;
        droppedLevel = NothingDropped;

        while (!open.empty() && open.back().item->level_ >= fields.level)
            open.pop_back();
        const bool isRecord = fields.level == 0;
        if (isRecord) {
            completeRecord();
            if (trailers > 0 && fields.tag != TrailerTag && !fields.tagText.empty())
                afterTrailer.add(fields.tag);
            lastRecordIsTrailer = fields.tag == TrailerTag;
        }
        const bool keep = tags.contains(fields.tag) && (isRecord ? IsRecordTag(fields.tag) : !open.empty());
        if (!keep) {
            droppedLevel = fields.level;
        } else {
            if (isRecord)
                recordPool = handler == nullptr || handler->Keeps(fields.tag) ? pool_.get() : scratch_.get();
            TGedcomArena& pool = *recordPool;
            ParseGedcomLineValue(rest, fields);
            TGedcomItem& item = makeItem(pool);
            item.tag_ = fields.tag;
            item.level_ = static_cast<std::uint8_t>(fields.level);
            item.isPointer_ = fields.isPointer;
            const std::string_view value = fields.isPointer ? fields.pointer : fields.value;
            if (reader.lastLineAscii()) {
                StoreText(pool, fields.xref, item.xref_, item.xrefSize_);
                StoreText(pool, value, item.value_, item.valueSize_);
            } else {
                // A decoded text lives in the decoder until the next decoding: each is stored first.
                StoreText(pool, decoder.decode(fields.xref), item.xref_, item.xrefSize_);
                StoreText(pool, decoder.decode(value), item.value_, item.valueSize_);
            }
            if (isRecord) {
                item.export_ = static_cast<std::uint16_t>(std::min<std::size_t>(trailers, UINT16_MAX));
                record = &item;
                if (recordPool == pool_.get())
                    addRecord(item);
            } else {
                OpenItem& parent = open.back();
                parent.item->addSub(item, parent.lastSub);
                parent.lastSub = &item;
            }
            open.push_back({&item, nullptr});
        }
        if (isRecord && fields.tag == TrailerTag && trailers++ == 0)
            firstTrailerLine = lineNumber;
    }
    completeRecord();
    if (malformed > 0)
        warnings_.push_back(std::to_string(malformed) + (malformed == 1 ? " line has" : " lines have") +
                            " no level or no tag and " + (malformed == 1 ? "was" : "were") +
                            " left out, the first being line " + std::to_string(firstMalformed) + ".");
    damagedLines_ = leftOut.damagedLines();
    if (damagedLines_ > 0)
        warnings_.push_back(leftOut.warning());
    if (afterTrailer.count() > 0)
        warnings_.push_back(afterTrailer.warning(firstTrailerLine));
    if (cutOff || !lastRecordIsTrailer)
        warnings_.push_back(cutOff ? "The file ends in the middle of a line and without its trailer: it may be cut off. "
                                     "Everything before the last line was read."
                                   : "The file ends without its trailer: it may be cut off. Everything in it was read.");
    return decoder.Decoding();
}

}  // namespace orvane::genealogy
