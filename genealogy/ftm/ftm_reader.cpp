/*
 * Registers the Family Tree Maker reader and drives an import: ReadBytes opens the compound file,
 * takes out its two streams, warns of damage to them and hands them as a TFtmDatabase to
 * FtmImport. FtmImport works in a fixed order: types and family blocks are found first, then
 * individuals, then families, because facts need their types and families look up individuals by
 * record number. Each fact, wherever it is stored, passes through addFact, which decodes the date,
 * reads the text and makes it either a place or a description. Afterwards places are renumbered
 * and zeroed regions are reported.
 */
#include "genealogy/ftm/ftm_reader.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/base/byte_io.h"
#include "genealogy/cfb/compound_file.h"
#include "genealogy/ftm/ftm_fields.h"
#include "genealogy/ftm/ftm_format.h"
#include "genealogy/import_steps.h"
#include "genealogy/import_warnings.h"
#include "genealogy/reader_registry.h"
#include "places/mapped_file.h"

namespace orvane::genealogy {

namespace {

using engine::readLittleEndian;

// None of these helpers checks bounds: callers keep each offset inside the span. Blocks and
// records from TFtmDatabase are always full size, even when read as zeros.
std::uint32_t wordAt(std::span<const std::byte> bytes, std::size_t at)
{
    return readLittleEndian<std::uint32_t>(bytes.data() + at);
}

std::int32_t int32At(std::span<const std::byte> bytes, std::size_t at)
{
    return readLittleEndian<std::int32_t>(bytes.data() + at);
}

// Field 15, at byte 60, is the last whole field of a 64-byte block.
std::uint32_t fieldOf(std::span<const std::byte> block, int field)
{
    return wordAt(block, 4 * static_cast<std::size_t>(field));
}

// The same word read as signed, for block and chain numbers where 0 or less means none.
std::int32_t chainField(std::span<const std::byte> block, int field)
{
    return int32At(block, 4 * static_cast<std::size_t>(field));
}

std::uint8_t byteAt(std::span<const std::byte> bytes, std::size_t at)
{
    return std::to_integer<std::uint8_t>(bytes[at]);
}

// One import: the maps from record and block numbers, type IDs and place texts to the items
// made from them.
class FtmImport {
public:
    // Only references are kept, so the reader and the database must outlive the import.
    FtmImport(TGenReader& reader, const TFtmDatabase& file) : reader_(reader), file_(file) {}

    // examineBlocks must run before the loads, since it registers the types addFact looks up and
    // the families loadFamilies walks; loadIndividuals must fill individuals_ before families link
    // spouses and children. Places are renumbered once all are added.
    void run()
    {
        RunImportSteps(reader_, {{"Examining File",
                                  [&] {
                                      addBuiltinTypes();
                                      examineBlocks();
                                  }},
                                 {"Loading Individuals", [&] { loadIndividuals(); }},
                                 {"Loading Families", [&] { loadFamilies(); }}});
        reader_.Database.Places.Renumber();
        warnOfZeroedRegions();
    }

private:
    // One pointer is set: addFact writes an individual's event when indiv is set, a family's event
    // otherwise, and nothing when both are null.
    struct Owner {
        TGenIndiv* indiv = nullptr;
        TGenFamily* family = nullptr;
    };

    // The parts of one fact as stored: a date word, a text chain and the second date word of
    // a range.
    struct Fact {
        std::uint32_t date = 0;
        std::int32_t text = 0;
        std::uint32_t second = 0;
    };

    void addType(std::int32_t id, std::string_view name, std::string_view sentence)
    {
        // emplace keeps the first entry for an ID: a later type with the same ID is still passed
        // to AddEventType but is not what type() returns.
        types_.emplace(id, reader_.AddEventType(id, name, sentence));
    }

    TGenEventType* type(std::int64_t id) const
    {
        const auto found = types_.find(id);
        // Null for an ID never registered; addFact then adds nothing for that fact.
        return found == types_.end() ? nullptr : found->second;
    }

    void addBuiltinTypes()
    {
        for (const TFtmEventType& builtin : FtmBuiltinEventTypes())
            addType(builtin.ID, builtin.Name, builtin.Sentence);
    }

    // Families and user-defined fact types are auxiliary blocks marked in byte 59.
    void examineBlocks()
    {
        // Every block is scanned, records of fields included; a fact type also needs "FL" in bytes
        // 0 and 1.
        for (std::int32_t number = 1; number < file_.AuxBlockCount(); ++number) {
            const auto block = file_.ReadAuxBlock(number);
            const std::uint8_t kind = byteAt(block, ftm::block_kind::kAt);
            if (kind == ftm::block_kind::kFamily) {
                // The family's number is its block number, and families_ keeps block order for
                // loadFamilies.
                families_.emplace_back(number, reader_.AddFamily(number, nullptr, nullptr));
            } else if (kind == ftm::block_kind::kFactType && byteAt(block, 0) == 'F' && byteAt(block, 1) == 'L') {
                // The ID is 16 bits; only IDs in the free ranges are registered, named by the text
                // of the chain at byte 14.
                const std::int32_t id = readLittleEndian<std::uint16_t>(block.data() + ftm::fact_type::kID);
                if (IsFtmUserTypeID(id))
                    addType(id, file_.ReadText(int32At(block, ftm::fact_type::kNameChain)), {});
            }
        }
    }

    std::string nameOf(std::span<const std::byte> record) const
    {
        namespace field = ftm::individual;
        // The first units and the continuation are joined before decoding, since a surrogate
        // pair may straddle the join.
        std::vector<std::byte> units(record.begin() + field::kName, record.begin() + field::kName + 2 * field::kNameUnits);
        const auto more = file_.ReadChain(int32At(record, field::kNameContinuation));
        units.insert(units.end(), more.begin(), more.end());
        // Decoding stops at the first zero unit, so padding after a short name and the
        // continuation behind it are dropped.
        return FtmUtf16Text(units);
    }

    void loadIndividuals()
    {
        namespace field = ftm::individual;
        // Slot n holds record n's individual, so the size is the record count (at least 1); slots
        // of zeroed, flagged or unused records stay null.
        individuals_.assign(static_cast<std::size_t>(std::max(file_.IndividualCount(), 1)), nullptr);
        for (std::int32_t number = 1; number < file_.IndividualCount(); ++number) {
            const auto record = file_.ReadIndividual(number);
            // A record of zeros is no one: a record in use never reads so, unless a damaged region
            // took it, which is counted.
            if (std::ranges::all_of(record, [](std::byte b) { return b == std::byte{0}; })) {
                ++zeroedIndividuals_;
                continue;
            }
            const auto flags = readLittleEndian<std::uint16_t>(record.data() + field::kFlags);
            // Flagged records are skipped without being counted as zeroed.
            if ((flags & field::kNotAnIndividual) != 0)
                continue;
            const TFtmName name = TFtmDatabase::SplitName(nameOf(record));
            // Values 0 and 3 of the two bits both give Unknown.
            const int sexBits = (flags >> field::kSexShift) & 3;
            const TGenSex sex = sexBits == 1 ? TGenSex::Male : sexBits == 2 ? TGenSex::Female : TGenSex::Unknown;
            TGenIndiv* indiv = reader_.AddIndividual(number, name.Given, name.Surname, sex);
            individuals_[static_cast<std::size_t>(number)] = indiv;
            addIndividualFacts(indiv, record);
        }
    }

    void addIndividualFacts(TGenIndiv* indiv, std::span<const std::byte> record)
    {
        namespace field = ftm::individual;
        // Block numbers come from the record unchecked; a number of 0 or outside the stream reads
        // as zeros, giving second words and chains of 0.
        const auto blockE = file_.ReadAuxBlock(int32At(record, field::kBlockE));
        const auto blockF = file_.ReadAuxBlock(chainField(blockE, field::kBlockFInE));
        const auto blockG = file_.ReadAuxBlock(chainField(blockE, field::kBlockGInE));
        const Owner owner{indiv, nullptr};
        addFact(owner, type(ftm_type::kBirth),
                {wordAt(record, field::kBirthDate), int32At(record, field::kBirthPlace), fieldOf(blockF, field::kBirthSecondInF)});
        const auto blockD = file_.ReadAuxBlock(int32At(record, field::kBlockD));
        addFact(owner, type(ftm_type::kDeath),
                {wordAt(record, field::kDeathDate), int32At(record, field::kDeathPlace), fieldOf(blockF, field::kDeathSecondInF)},
                chainField(blockD, field::kDeathDescriptionInD));
        const auto blockA = file_.ReadAuxBlock(int32At(record, field::kBlockA));
        const auto blockB = file_.ReadAuxBlock(int32At(record, field::kBlockB));
        // Fact 9 is in block B at index 1: date field 1, text field 7 (6 + 1), second word in F
        // field 10, type 10 "Fact 9". Facts 12 and 13 take their second words from G fields 0 and
        // 1.
        for (int fact = 1; fact <= field::kNumberedFacts; ++fact) {
            const bool inA = fact <= field::kFactsInA;
            const auto& block = inA ? blockA : blockB;
            const int index = inA ? fact - 1 : fact - 1 - field::kFactsInA;
            const int factsInBlock = inA ? field::kFactsInA : field::kNumberedFacts - field::kFactsInA;
            const std::uint32_t second = fact <= field::kFactsWithSecondInF
                                             ? fieldOf(blockF, field::kFirstFactSecondInF + fact - 1)
                                             : fieldOf(blockG, fact - 1 - field::kFactsWithSecondInF);
            addFact(owner, type(ftm_type::kFirstNumberedFact + fact - 1),
                    {fieldOf(block, index), chainField(block, factsInBlock + index), second});
        }
        // The further facts' list chain is field 2 of block E.
        addFurtherFacts(owner, chainField(blockE, field::kFurtherFactsInE));
    }

    void loadFamilies()
    {
        namespace field = ftm::family;
        for (const auto& [number, family] : families_) {
            const auto blockX = file_.ReadAuxBlock(number);
            const auto blockY = file_.ReadAuxBlock(int32At(blockX, field::kBlockY));
            const Owner owner{nullptr, family};
            const std::uint8_t status = byteAt(blockX, field::kStatus);
            // Kinds 0 and 2 both give Marriage or Divorce; otherwise begin kind 3 gives 4099
            // "Friends". A kind with no built-in type, such as begin kind 9 (4105), adds no fact.
            const int beginKind = status & 0x0F;
            const int endKind = status >> 4;
            addFact(owner,
                    type(beginKind == 0 || beginKind == 2 ? ftm_type::kMarriage : ftm_type::kBeginKindBase + beginKind),
                    {wordAt(blockX, field::kBeginDate), int32At(blockX, field::kBeginPlace), fieldOf(blockY, field::kBeginSecondInY)});
            addFact(owner, type(endKind == 0 || endKind == 2 ? ftm_type::kDivorce : ftm_type::kEndKindBase + endKind),
                    {wordAt(blockX, field::kEndDate), int32At(blockX, field::kEndPlace), fieldOf(blockY, field::kEndSecondInY)});
            addFact(owner, type(ftm_type::kMarriageFact),
                    {wordAt(blockX, field::kMarriageDate), chainField(blockY, field::kMarriagePlaceInY),
                     fieldOf(blockY, field::kMarriageSecondInY)});
            // Block Z's number as the file layout gives it: the high part times 256 (not 65536).
            const std::int32_t blockZ =
                readLittleEndian<std::uint16_t>(blockY.data() + field::kBlockZHighInY) * field::kZHighFactor |
                readLittleEndian<std::uint16_t>(blockX.data() + field::kBlockZLow);
            // When block Z's number is 0 or outside the stream the block reads as zeros, its chain
            // is 0 and no facts are added.
            addFurtherFacts(owner, chainField(file_.ReadAuxBlock(blockZ), field::kFurtherFactsInZ));

            // individual() gives null for a spouse number of 0 or one with no individual, and that
            // null is what AddSpouse receives.
            reader_.AddSpouse(family, individual(int32At(blockX, field::kSpouse1)));
            reader_.AddSpouse(family, individual(int32At(blockX, field::kSpouse2)));
            // Four fixed slots come first, then the chain of further child IDs; a slot of 0 is
            // skipped by addChild.
            for (int slot = 0; slot < field::kChildSlots; ++slot)
                addChild(family, int32At(blockX, field::kChildren + 4 * static_cast<std::size_t>(slot)));
            const auto more = file_.ReadChain(int32At(blockX, field::kMoreChildren));
            // IDs are 4 bytes each; a partial ID at the end of the chain is ignored.
            for (std::size_t at = 0; at + 4 <= more.size(); at += 4)
                addChild(family, int32At(more, at));
        }
    }

    void warnOfZeroedRegions()
    {
        // Record 0 is left out of the count the warning reports.
        const auto records = static_cast<std::size_t>(std::max(file_.IndividualCount() - 1, 0));
        if (zeroedIndividuals_ > 0)
            reader_.Warn(ZeroedRecordsWarning("IND.DB", zeroedIndividuals_, records, "records"));
        // The message's wording ("it are" or "them are") follows the count of zeroed blocks.
        if (const std::size_t blocks = file_.ZeroedAuxBlocks(); blocks > 0)
            reader_.Warn("AUX.DB: " + CountText(blocks) + " of " +
                         CountText(static_cast<std::size_t>(file_.AuxBlockCount() - 1)) +
                         " blocks hold nothing but zeros (a damaged region): the families, facts and texts kept in " +
                         (blocks == 1 ? "it are" : "them are") + " lost");
    }

    void addChild(TGenFamily* family, std::int32_t id)
    {
        if (id != 0)
            reader_.AddChild(family, individual(id));
    }

    TGenIndiv* individual(std::int32_t number) const
    {
        // Record numbers come from family blocks, so both ends are checked before indexing.
        return number > 0 && static_cast<std::size_t>(number) < individuals_.size() ? individuals_[static_cast<std::size_t>(number)]
                                                                                    : nullptr;
    }

    void addFurtherFacts(const Owner& owner, std::int32_t chain)
    {
        namespace layout = ftm::further_facts;
        const auto list = file_.ReadChain(chain);
        std::size_t at = 0;
        // A group is 2 + 8 × 6 = 50 bytes; its header is skipped unread, and reading stops at the
        // first entry that does not fit.
        while (at + layout::kGroupHeader <= list.size()) {
            at += layout::kGroupHeader;
            for (int entry = 0; entry < layout::kEntriesPerGroup; ++entry, at += layout::kEntrySize) {
                if (at + layout::kEntrySize > list.size())
                    return;
                const std::uint32_t value = wordAt(list, at);
                const std::int32_t typeID = static_cast<std::int32_t>(value & 0xFFFF);
                // The facts' chain is H × 65536 plus the high half of V: V 0x00030802 with H 1
                // gives type 2050 "Baptism" and chain 65539.
                const std::int64_t factsChain =
                    std::int64_t{readLittleEndian<std::uint16_t>(list.data() + at + 4)} * 65536 + (value >> 16);
                // Type 0, types never registered and chain numbers beyond int32 are skipped.
                if (typeID != 0 && type(typeID) != nullptr && factsChain <= std::numeric_limits<std::int32_t>::max())
                    addFactsOfType(owner, typeID, static_cast<std::int32_t>(factsChain));
            }
        }
    }

    void addFactsOfType(const Owner& owner, std::int32_t typeID, std::int32_t chain)
    {
        namespace layout = ftm::further_facts;
        const auto facts = file_.ReadChain(chain);
        // Bytes after the last whole 17-byte fact are ignored.
        for (std::size_t at = 0; at + layout::kFactSize <= facts.size(); at += layout::kFactSize) {
            const std::uint8_t subtype = byteAt(facts, at + layout::kSubtype);
            // For family begin and end facts, byte 16 chooses the kind as the status nibbles do:
            // subtype 4 under type 16 gives 4100 "Partners". Other types ignore the byte.
            TGenEventType* factType = typeID == ftm_type::kFamilyBegin ? type(ftm_type::kBeginKindBase + subtype)
                                      : typeID == ftm_type::kFamilyEnd ? type(ftm_type::kEndKindBase + subtype)
                                                                       : type(typeID);
            addFact(owner, factType,
                    {wordAt(facts, at + layout::kDate), int32At(facts, at + layout::kTextChain),
                     wordAt(facts, at + layout::kSecondDate)});
        }
    }

    // Adds one fact as an event; a fact without date and text adds nothing. The death's
    // description comes from a chain of its own.
    void addFact(const Owner& owner, TGenEventType* eventType, const Fact& fact, std::int32_t descriptionChain = 0)
    {
        if ((owner.indiv == nullptr && owner.family == nullptr) || eventType == nullptr)
            return;
        // A date whose low half is 0 or 2 (kind before or plain, no day or month) and whose year
        // is 0, with no text, is empty; any day, month, year or text keeps the fact.
        const std::uint32_t low = fact.date & 0xFFFF;
        if ((low == 0 || low == 2) && (fact.date >> 16) == 0 && fact.text == 0)
            return;
        const TFlexDate date = DecodeFTMDate(fact.date, fact.second);
        std::string text = file_.ReadText(fact.text);
        const std::int32_t id = eventType->ID;
        std::string description;
        TGenPlace* place = nullptr;
        // Only the death passes a description chain; its own text still becomes the place, and the
        // chain gives the description.
        if (IsFtmDescriptiveType(id))
            description = std::move(text);
        else
            place = placeNamed(std::move(text), IsFtmTempleType(id));
        if (descriptionChain != 0)
            description = file_.ReadText(descriptionChain);
        // The four flags are true only for the birth, christening, death and burial IDs, and the
        // family's one only for Marriage, 4098.
        if (owner.indiv != nullptr)
            reader_.AddIndivEvent(eventType, owner.indiv, date, place, description, {}, id == ftm_type::kBirth,
                                  id == ftm_type::kChristening, id == ftm_type::kDeath, id == ftm_type::kBurial);
        else
            reader_.AddFamilyEvent(eventType, owner.family, date, place, description, {}, id == ftm_type::kMarriage);
    }

    // Places merge by name; each text is looked up in the database once.
    TGenPlace* placeNamed(std::string text, bool isTemple)
    {
        // Temple codes and place names are kept in separate maps, so one text can yield both a
        // temple place and an ordinary place.
        auto& known = isTemple ? templePlaces_ : places_;
        if (const auto found = known.find(text); found != known.end())
            return found->second;
        // Places are added with number 0; run renumbers them once all are in.
        TGenPlace* place = reader_.AddPlace(0, text, isTemple, true);
        known.emplace(std::move(text), place);
        return place;
    }

    TGenReader& reader_;
    const TFtmDatabase& file_;
    std::unordered_map<std::int64_t, TGenEventType*> types_;
    std::vector<TGenIndiv*> individuals_;  // by record number, which the stream's size bounds
    std::vector<std::pair<std::int32_t, TGenFamily*>> families_;
    std::unordered_map<std::string, TGenPlace*> places_;
    std::unordered_map<std::string, TGenPlace*> templePlaces_;
    std::size_t zeroedIndividuals_ = 0;
};

}  // namespace

bool TFTMReader::Read(const std::string& fileName)
{
    // The mapping lives for the whole read, and ReadBytes works on a view of it.
    const places::MappedFile file(fileName);
    return ReadBytes(file.bytes());
}

void TFTMReader::beginImport()
{
    SetStatus("Opening Database");
    // Three, matching the three steps FtmImport::run reports.
    SetProgressMax(3);
    SetProgress(0);
}

bool TFTMReader::ReadBytes(std::span<const std::byte> file)
{
    beginImport();
    // Without the compound file signature nothing else is parsed.
    if (!CompoundFile::hasSignature(file))
        return Fail(kNotAnFtmDatabase);
    const CompoundFile storage(file);
    // IND.DB is required; a missing AUX.DB only brings a warning below.
    auto individuals = storage.readStreamData("IND.DB");
    if (!individuals)
        return Fail(kNotAnFtmDatabase);
    auto auxiliary = storage.readStreamData("AUX.DB");
    // Record 0 of IND.DB and block 0 of AUX.DB are not used.
    const auto records = [](std::uint64_t bytes, std::size_t size) { return bytes >= size ? bytes / size - 1 : 0; };
    // A stream whose stated size was damaged to a smaller value: the records its chain holds past
    // the size are read too (the zeros that fill its last sector are none).
    const auto readOnPastTheSize = [&](CompoundFileStreamData& stream, const char* name, std::size_t size,
                                       const char* things) {
        // Acts only when bytes lie past the stated size and the stream's chain was read in full.
        if (stream.beyondSize.empty() || !stream.shortfall.empty())
            return;
        std::vector<std::byte> whole = stream.bytes;
        whole.insert(whole.end(), stream.beyondSize.begin(), stream.beyondSize.end());
        std::size_t held = whole.size() / size;
        const auto isZero = [&](std::size_t record) {
            return std::all_of(whole.begin() + static_cast<std::ptrdiff_t>(record * size),
                               whole.begin() + static_cast<std::ptrdiff_t>((record + 1) * size),
                               [](std::byte b) { return b == std::byte{0}; });
        };
        // Trailing records of zeros are dropped: a stated 256 bytes plus 384 beyond them, the last
        // 128 zero, give 5 records, then 4; 512 bytes exceed 256, so a warning is given and 512
        // are kept.
        while (held > 0 && isZero(held - 1))
            --held;
        if (held * size <= stream.bytes.size())
            return;
        // held is at least 1 here, so held - 1 does not wrap and counts records without record 0.
        Warn(UnderstatedCountWarning("The directory entry of " + std::string(name), records(stream.size, size), held - 1,
                                     things));
        whole.resize(held * size);
        stream.bytes = std::move(whole);
    };
    readOnPastTheSize(*individuals, "IND.DB", TFtmDatabase::kIndividualSize, "records");
    if (auxiliary)
        readOnPastTheSize(*auxiliary, "AUX.DB", TFtmDatabase::kBlockSize, "blocks");
    else
        Warn("AUX.DB cannot be read: the file's families, its own fact types and the facts and texts kept there "
             "were not imported");
    const std::uint64_t peopleDeclared = records(individuals->size, TFtmDatabase::kIndividualSize);
    const std::uint64_t peopleRead = records(individuals->bytes.size(), TFtmDatabase::kIndividualSize);
    // Fails only when records were declared and none could be read; a stream declared empty still
    // imports.
    if (peopleRead == 0 && peopleDeclared > 0)
        return Fail("IND.DB is damaged: none of its " + CountText(peopleDeclared) + " records can be read (" +
                    individuals->shortfall + ").");
    if (!individuals->shortfall.empty())
        Warn(EndsEarlyWarning("IND.DB", peopleRead, peopleDeclared, "records") + " (" + individuals->shortfall + ")");
    if (auxiliary && !auxiliary->shortfall.empty())
        Warn(EndsEarlyWarning("AUX.DB", records(auxiliary->bytes.size(), TFtmDatabase::kBlockSize),
                              records(auxiliary->size, TFtmDatabase::kBlockSize), "blocks") +
             " (" + auxiliary->shortfall + "); families and facts in the missing blocks are lost");
    // Without AUX.DB every block reads as zeros, so individuals still load while families and
    // chained texts give nothing.
    const TFtmDatabase database(std::move(individuals->bytes),
                                auxiliary ? std::move(auxiliary->bytes) : std::vector<std::byte>{});
    FtmImport(*this, database).run();
    return true;
}

// Runs the import on streams given directly, skipping the compound file and its checks.
bool TFTMReader::ReadStreams(const TFtmDatabase& database)
{
    beginImport();
    FtmImport(*this, database).run();
    return true;
}

void RegisterFtmReader()
{
    RegisterGenReaderOnce<TFTMReader>("Family Tree Maker", "Family Tree Maker Files", "ftw", "*.ftw;*.fbk");
}

namespace {
// The comma expression calls RegisterFtmReader while this file's statics are initialised and
// stores true.
const bool registeredAtStartUp = (RegisterFtmReader(), true);
}  // namespace

}  // namespace orvane::genealogy
