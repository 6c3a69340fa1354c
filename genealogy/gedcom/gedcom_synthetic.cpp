/*
 * Generates a deterministic GEDCOM file from a seed and a target head count. One splitmix64
 * Random, passed by reference, feeds every step in a fixed order: MakePlaces builds a place table,
 * Population grows people and families breadth-first from founding couples, and Writer emits the
 * header, individuals, families, sources, one repository, one submitter and the trailer. Because
 * every choice is a draw from that shared generator, reordering any draw changes the whole file
 * that follows. Writer buffers CRLF-terminated lines and flushes them at 1 MiB and when it is
 * destroyed.
 */
#include "genealogy/gedcom/gedcom_synthetic.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::genealogy {

namespace {

// splitmix64: tiny, fast and fully specified, so the file is the same with every library (the
// standard distributions are not).
class Random {
public:
    // The seed becomes the state directly; each call to next advances the state by a fixed
    // increment and then mixes it.
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // A bound of zero or less yields 0 instead of a modulo by zero; below(10) maps a 64-bit draw
    // onto 0..9.
    int below(int bound) { return bound <= 0 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(bound)); }
    // The range is inclusive: between(2, 3) calls below(2), so it returns 2 or 3.
    int between(int low, int high) { return low + below(high - low + 1); }
    // chance(30) is true for the 30 results 0..29 out of below(100).
    bool chance(int percent) { return below(100) < percent; }

    template <typename T, std::size_t N>
    const T& pick(const std::array<T, N>& items) { return items[static_cast<std::size_t>(below(static_cast<int>(N)))]; }

private:
    std::uint64_t state_;
};

constexpr std::array<std::string_view, 40> MaleNames = {
    "John", "William", "James", "George", "Thomas", "Henry", "Charles", "Joseph", "Robert", "Edward",
    "Samuel", "David", "Richard", "Peter", "Daniel", "Benjamin", "Isaac", "Jacob", "Walter", "Arthur",
    "Frederick", "Albert", "Hans", "Johann", "Pierre", "Jean", "Giovanni", "Carl", "Olof", "Lars",
    "Michael", "Patrick", "Hugh", "Stephen", "Andrew", "Matthew", "Francis", "Nicholas", "Simon", "Anton"};
constexpr std::array<std::string_view, 40> FemaleNames = {
    "Mary", "Elizabeth", "Sarah", "Anne", "Margaret", "Jane", "Catherine", "Ellen", "Alice", "Emma",
    "Hannah", "Martha", "Susan", "Rebecca", "Agnes", "Isabel", "Dorothy", "Ruth", "Esther", "Grace",
    "Louisa", "Clara", "Anna", "Maria", "Marie", "Johanna", "Sophie", "Christina", "Brigid", "Kerstin",
    "Rose", "Helen", "Frances", "Lucy", "Eleanor", "Harriet", "Charlotte", "Julia", "Ida", "Greta"};
constexpr std::array<std::string_view, 24> SurnameStarts = {
    "Ash", "Black", "Brook", "Car", "Dun", "Fair", "Gold", "Hart", "Hol", "Kings", "Lang", "Mar",
    "Mill", "New", "Ox", "Pem", "Red", "Shep", "Stan", "Thorn", "Wal", "West", "Whit", "Wood"};
constexpr std::array<std::string_view, 16> SurnameEnds = {
    "ford", "ley", "wood", "ton", "field", "er", "man", "son", "well", "ridge", "by", "ham", "stead", "croft", "worth", "more"};
// A few names in other scripts, so that the file exercises UTF-8 as real files do.
constexpr std::array<std::string_view, 6> ForeignSurnames = {
    "M\xC3\xBCller", "\xC3\x86r\xC3\xB8", "Fran\xC3\xA7on", "Kova\xC4\x8D", "S\xC3\xB8rensen", "Nu\xC3\xB1" "ez"};
constexpr std::array<std::string_view, 20> PlaceSyllables = {
    "al", "bar", "cor", "den", "el", "fen", "gar", "hol", "is", "kel", "lin", "mor", "nor", "os", "pen", "ril", "sta", "tor", "ul", "wick"};
constexpr std::array<std::string_view, 12> Countries = {
    "England", "Scotland", "Ireland", "Wales", "Germany", "France", "Sweden", "Norway", "Italy", "USA", "Canada", "Australia"};
constexpr std::array<std::string_view, 12> Months = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
constexpr std::array<std::string_view, 10> Occupations = {
    "Farmer", "Labourer", "Blacksmith", "Weaver", "Miller", "Carpenter", "Teacher", "Merchant", "Miner", "Clerk"};
constexpr std::array<std::string_view, 5> Qualifiers = {"ABT ", "BEF ", "AFT ", "EST ", "CAL "};

// Also bounds the modulo that picks each source's parish in WriteSyntheticGedcom.
constexpr int PlaceCount = 5000;
constexpr int FirstYear = 1600;
constexpr int LastYear = 2000;

// Coordinates are whole millionths of a degree, which Writer::coordinate formats as text.
struct Place {
    std::string name;
    bool hasCoordinates;
    int latitude;   // millionths of a degree
    int longitude;
};

// A person's id is its index in people_ plus one, so 0 can mean "none" in parentFamily and in the
// results of the spouse search.
struct Person {
    bool male;
    int birthYear;
    int deathYear;  // 0 while alive
    // An index into the combined surname space that SurnameText decodes.
    int surname;
    int clan;       // the founding couple of the father's line, so cousins can be found
    int parentFamily = 0;
    std::vector<int> spouseFamilies;
    std::string given;
};

// Family ids are also index plus one, and husband and wife hold person ids.
struct Family {
    int husband;
    int wife;
    int marriageYear;
    std::vector<int> children;
};

// Only an ASCII lowercase first byte is changed, so a name starting with a multi-byte UTF-8 letter
// is left as it is.
std::string Capitalised(std::string text)
{
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

std::string PlaceWord(Random& random, int syllables)
{
    std::string word;
    for (int i = 0; i < syllables; ++i)
        word += random.pick(PlaceSyllables);
    return Capitalised(word);
}

// Each place draws, in order, the country, county, syllable count, name, "St" prefix, coordinate
// flag, latitude and longitude. An example name is "Kelmor, Ostor County, Sweden".
std::vector<Place> MakePlaces(Random& random)
{
    std::vector<Place> places;
    places.reserve(PlaceCount);
    for (int i = 0; i < PlaceCount; ++i) {
        const std::string_view country = random.pick(Countries);
        // One draw after another, in the order the kept results were made in: the operands of +
        // have no order of their own, and compilers take them differently.
        const std::string county = PlaceWord(random, 2);
        const int syllables = random.between(2, 3);
        std::string name = PlaceWord(random, syllables) + ", " + county + " County, " + std::string(country);
        if (random.chance(30))
            name = "St " + name;
        // The clauses of a braced initialiser list are evaluated left to right, so these three
        // draws keep their order, unlike the operands of +.
        places.push_back({std::move(name), random.chance(85), random.between(-60'000'000, 70'000'000),
                          random.between(-179'000'000, 179'000'000)});
    }
    return places;
}

// Builds the people and families in memory first: the writer needs each person's families.
class Population {
public:
    // Only a reference to random is kept, so the generator must outlive the Population.
    Population(Random& random, std::int32_t target) : random_(random), target_(target) {}

    // Families are filled breadth-first from toFill_, and a new founding couple starts whenever
    // the queue runs dry. Every founding adds at least one person, so the loop reaches the target;
    // a target of 0 returns at once.
    void grow()
    {
        people_.reserve(static_cast<std::size_t>(target_));
        while (static_cast<std::int32_t>(people_.size()) < target_) {
            if (toFill_.empty()) {
                foundCouple();
                continue;
            }
            const int family = toFill_.front();
            toFill_.pop_front();
            fill(family);
        }
    }

    const std::vector<Person>& people() const { return people_; }
    const std::vector<Family>& families() const { return families_; }

private:
    // Spouses who marry in live to adulthood; children born into the tree may die young.
    int addPerson(bool male, int birthYear, int surname, int clan, int parentFamily)
    {
        // Clamping keeps births inside 1600..2000, even for an incoming spouse drawn up to six
        // years after a late-born child.
        birthYear = std::clamp(birthYear, FirstYear, LastYear);
        Person person{male, birthYear, 0, surname, clan, parentFamily, {}, {}};
        // Only children born into the tree can die young; founders and spouses who marry in always
        // get a lifespan of 45..95.
        const bool diesYoung = parentFamily != 0 && random_.chance(20);
        const int lifespan = diesYoung ? random_.between(0, 15) : random_.between(45, 95);
        // A death that would fall after LastYear leaves deathYear at 0, so the person counts as
        // alive. For example, a birth in 1980 with a lifespan of 50 gives 2030, which is too late.
        if (birthYear + lifespan <= LastYear)
            person.deathYear = birthYear + lifespan;
        person.given = std::string(male ? random_.pick(MaleNames) : random_.pick(FemaleNames));
        // The space between given names is what WriteIndividual cuts at when it writes the
        // alternate name.
        if (random_.chance(40))
            person.given += " " + std::string(male ? random_.pick(MaleNames) : random_.pick(FemaleNames));
        people_.push_back(std::move(person));
        // The size after the push is the new person's id, its index plus one.
        return static_cast<int>(people_.size());  // ids count from 1
    }

    // The space holds 24 × 16 = 384 native compounds, numbered 0..383, followed by the 6 foreign
    // names, numbered 384..389.
    int newSurname() { return random_.below(static_cast<int>(SurnameStarts.size() * SurnameEnds.size() + ForeignSurnames.size())); }

    int marry(int husband, int wife)
    {
        // The marriage year counts from the later birth and may pass LastYear; WriteFamily then
        // leaves MARR out.
        const int older = std::max(people_[husband - 1].birthYear, people_[wife - 1].birthYear);
        families_.push_back({husband, wife, older + random_.between(18, 32), {}});
        const int family = static_cast<int>(families_.size());
        people_[husband - 1].spouseFamilies.push_back(family);
        people_[wife - 1].spouseFamilies.push_back(family);
        // Only marriages before 1999 are queued for children, since any child of a later marriage
        // would be born after LastYear.
        if (families_.back().marriageYear < LastYear - 1)
            toFill_.push_back(family);
        return family;
    }

    void foundCouple()
    {
        // Founders are born in 1600..1849.
        const int year = FirstYear + random_.below(250);
        // This is the id that marry is about to give the couple's family, so the whole line is
        // named after its founding family.
        const int clan = static_cast<int>(families_.size()) + 1;
        const int husband = addPerson(true, year, newSurname(), clan, 0);
        // When the husband fills the target he stays single, and the couple is never married.
        if (static_cast<std::int32_t>(people_.size()) >= target_)
            return;
        const int wifeSurname = newSurname();
        const int wife = addPerson(false, year + random_.between(-5, 3), wifeSurname, clan, 0);
        marry(husband, wife);
    }

    // A waiting single of the other sex from another family of about the same age; now and then
    // one of the same line, which makes cousins marry and the pedigree collapse.
    int takeWaitingSpouse(const Person& person, bool sameLine)
    {
        // The search looks at no more than the 64 most recently queued singles, newest first.
        auto& waiting = person.male ? waitingWomen_ : waitingMen_;
        const std::size_t tries = std::min<std::size_t>(waiting.size(), 64);
        for (std::size_t i = 0; i < tries; ++i) {
            const std::size_t at = waiting.size() - 1 - i;
            const Person& other = people_[waiting[at] - 1];
            // Siblings share a parentFamily and are skipped, as are candidates more than 12 years
            // apart in age.
            if (other.parentFamily == person.parentFamily || std::abs(other.birthYear - person.birthYear) > 12)
                continue;
            // When sameLine is true the clans must match; when it is false they must differ.
            if (sameLine != (other.clan == person.clan))
                continue;
            const int found = waiting[at];
            // The matched person leaves the waiting list, so nobody is taken twice.
            waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(at));
            return found;
        }
        return 0;
    }

    void fill(int family)
    {
        // The family is copied, and the father's surname and clan are read out before the loop
        // adds people and families.
        const Family parents = families_[family - 1];
        const Person& father = people_[parents.husband - 1];
        const int surname = father.surname;
        const int clan = father.clan;
        int year = parents.marriageYear;
        // A family has 0..6 children, born 1..3 years apart, counting from the marriage year.
        const int children = random_.between(0, 6);
        for (int i = 0; i < children && static_cast<std::int32_t>(people_.size()) < target_; ++i) {
            year += random_.between(1, 3);
            if (year > LastYear)
                break;
            const int child = addPerson(random_.chance(50), year, surname, clan, family);
            families_[family - 1].children.push_back(child);
            const Person& born = people_[child - 1];
            // Children who die before 18 never marry.
            if (born.deathYear != 0 && born.deathYear - born.birthYear < 18)
                continue;
            // Children born after 1980 stay single; the others go on with a 75% chance.
            if (born.birthYear > LastYear - 20 || !random_.chance(75))
                continue;
            // One in four of those who marry waits for a later match from another family instead
            // of marrying now.
            if (random_.chance(25)) {
                (born.male ? waitingMen_ : waitingWomen_).push_back(child);
                continue;
            }
            // The counter counts attempts, not weddings, so every 150th attempt looks for a spouse
            // from the same line.
            int spouse = takeWaitingSpouse(born, ++marriages_ % 150 == 0);
            // Without a match, an outsider with a new surname is created, born within six years of
            // the child and given the child's clan.
            if (spouse == 0 && static_cast<std::int32_t>(people_.size()) < target_) {
                const int spouseSurname = newSurname();
                spouse = addPerson(!born.male, born.birthYear + random_.between(-6, 6), spouseSurname, clan, 0);
            }
            if (spouse != 0)
                marry(born.male ? child : spouse, born.male ? spouse : child);
        }
    }

    Random& random_;
    std::int32_t target_;
    std::vector<Person> people_;
    std::vector<Family> families_;
    std::deque<int> toFill_;
    std::vector<int> waitingMen_, waitingWomen_;
    int marriages_ = 0;
};

class Writer {
public:
    // out, random and places are all held by reference. The extra reserve lets the line that
    // crosses BufferSize fit before the flush.
    Writer(std::ostream& out, Random& random, const std::vector<Place>& places, int sources)
        : out_(out), random_(random), places_(places), sources_(sources)
    {
        buffer_.reserve(BufferSize + 4096);
    }

    // The destructor writes whatever remains in the buffer; stream errors are not checked.
    ~Writer() { flush(); }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Every line ends in CRLF, and the buffer is written out once it reaches 1 MiB.
    void line(std::string_view text)
    {
        buffer_ += text;
        buffer_ += "\r\n";
        if (buffer_.size() >= BufferSize)
            flush();
    }

    // The level is a single character, so only levels 0..9 can be written. For example, line(2,
    // "VERS", "5.5.1") gives "2 VERS 5.5.1\r\n".
    void line(int level, std::string_view tag, std::string_view value = {})
    {
        buffer_ += static_cast<char>('0' + level);
        buffer_ += ' ';
        buffer_ += tag;
        if (!value.empty()) {
            buffer_ += ' ';
            buffer_ += value;
        }
        line(std::string_view{});
    }

    void header(int submitter)
    {
        line("0 HEAD");
        line(1, "SOUR", "ORVANE_SYNTHETIC");
        line(2, "NAME", "Orvane synthetic family");
        line(2, "VERS", "1.0");
        line(1, "DEST", "ANY");
        line(1, "DATE", "12 DEC 2026");
        // The submitter reference must match the "0 @U1@ SUBM" record written at the end.
        line(1, "SUBM", "@U" + std::to_string(submitter) + "@");
        line(1, "GEDC");
        line(2, "VERS", "5.5.1");
        line(2, "FORM", "LINEAGE-LINKED");
        line(1, "CHAR", "UTF-8");
    }

    std::string date(int year)
    {
        // The date forms are a qualified year (10%), a bare year (10%), month and year (10%), and
        // day, month and year (70%). Days stop at 28, so they are valid in every month.
        switch (random_.below(10)) {
        case 0:
            return std::string(random_.pick(Qualifiers)) + std::to_string(year);
        case 1:
            return std::to_string(year);
        case 2:
            return std::string(random_.pick(Months)) + " " + std::to_string(year);
        default: {
            // The month is drawn before the day and held in a variable, so the order of the draws
            // does not depend on how + orders its operands.
            const std::string_view month = random_.pick(Months);
            return std::to_string(random_.between(1, 28)) + " " + std::string(month) + " " + std::to_string(year);
        }
        }
    }

    void place(int level)
    {
        // places_ must not be empty; WriteSyntheticGedcom always passes the 5000 places.
        const Place& chosen = places_[static_cast<std::size_t>(random_.below(static_cast<int>(places_.size())))];
        line(level, "PLAC", chosen.name);
        if (!chosen.hasCoordinates)
            return;
        // MAP sits one level below PLAC, and LATI and LONG sit one level below MAP.
        line(level + 1, "MAP");
        line(level + 2, "LATI", coordinate(chosen.latitude, 'N', 'S'));
        line(level + 2, "LONG", coordinate(chosen.longitude, 'E', 'W'));
    }

    void citation(int level)
    {
        // sources_ is at least 1, so the range is valid, and every @Sn@ it produces is written as
        // a record at the end.
        line(level, "SOUR", "@S" + std::to_string(random_.between(1, sources_)) + "@");
        line(level + 1, "PAGE", "p. " + std::to_string(random_.between(1, 400)));
        if (random_.chance(50))
            line(level + 1, "QUAY", std::to_string(random_.between(0, 3)));
    }

    // The draws come in a fixed order: a 95% chance of a DATE, placePercent for a PLAC, then 35%
    // for a citation.
    void event(int level, std::string_view tag, int year, int placePercent, std::string_view value = {})
    {
        line(level, tag, value);
        if (random_.chance(95))
            line(level + 1, "DATE", date(year));
        if (random_.chance(placePercent))
            place(level + 1);
        if (random_.chance(35))
            citation(level + 1);
    }

    void note()
    {
        line(1, "NOTE", "Mentioned in the parish register together with a brother whose name could not be read");
        line(2, "CONT", "and a sister who emigrated.");
    }

    // The change date is always March 2019, with a random day.
    void changed() { line(1, "CHAN"); line(2, "DATE", std::to_string(random_.between(1, 28)) + " MAR 2019"); }

private:
    static constexpr std::size_t BufferSize = 1 << 20;

    // For example, -33'500'000 with 'N' and 'S' becomes "S33.500000"; %06d keeps the leading zeros
    // of the fraction.
    static std::string coordinate(int millionths, char positive, char negative)
    {
        const int magnitude = millionths < 0 ? -millionths : millionths;
        char text[32];
        std::snprintf(text, sizeof text, "%c%d.%06d", millionths < 0 ? negative : positive, magnitude / 1'000'000, magnitude % 1'000'000);
        return text;
    }

    void flush()
    {
        out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
        buffer_.clear();
    }

    std::ostream& out_;
    Random& random_;
    const std::vector<Place>& places_;
    int sources_;
    std::string buffer_;
};

// Native surnames split into start = surname / 16 and end = surname % 16. For example, 37 gives
// "Brook" (index 2) and "er" (index 5), making "Brooker".
std::string SurnameText(int surname)
{
    const int native = static_cast<int>(SurnameStarts.size() * SurnameEnds.size());
    if (surname >= native)
        return std::string(ForeignSurnames[static_cast<std::size_t>(surname - native)]);
    return std::string(SurnameStarts[static_cast<std::size_t>(surname) / SurnameEnds.size()]) +
           std::string(SurnameEnds[static_cast<std::size_t>(surname) % SurnameEnds.size()]);
}

// Ref('I', 12) gives "@I12@".
std::string Ref(char kind, int id) { return std::string("@") + kind + std::to_string(id) + "@"; }

// id must be the person's index plus one, so that it matches the HUSB, WIFE, CHIL, FAMC and FAMS
// references.
void WriteIndividual(Writer& writer, Random& random, int id, const Person& person)
{
    const std::string surname = SurnameText(person.surname);
    writer.line("0 " + Ref('I', id) + " INDI");
    writer.line(1, "NAME", person.given + " /" + surname + "/");
    writer.line(2, "GIVN", person.given);
    writer.line(2, "SURN", surname);
    // One in fifty people gets a second NAME with only the first given name and an "e" added to
    // the surname. When there is no space, find returns npos and substr keeps the whole given
    // name.
    if (random.chance(2))
        writer.line(1, "NAME", person.given.substr(0, person.given.find(' ')) + " /" + surname + "e/");
    writer.line(1, "SEX", person.male ? "M" : "F");
    writer.event(1, "BIRT", person.birthYear, 90);
    if (random.chance(30))
        writer.event(1, "CHR", person.birthYear, 80);
    if (random.chance(30))
        writer.line(1, "OCCU", std::string(random.pick(Occupations)));
    if (random.chance(15))
        writer.event(1, "RESI", person.birthYear + random.between(0, 30), 100);
    if (random.chance(3)) {
        // TYPE follows the event's own DATE, PLAC and SOUR lines but stays at level 2 under EVEN.
        writer.event(1, "EVEN", person.birthYear + 20, 70);
        writer.line(2, "TYPE", "Military");
    }
    if (person.deathYear != 0) {
        writer.event(1, "DEAT", person.deathYear, 85);
        if (random.chance(50))
            writer.event(1, "BURI", person.deathYear, 90);
    }
    if (random.chance(20))
        writer.note();
    // FAMC is written only for people born into the tree; founders and incoming spouses have none.
    if (person.parentFamily != 0)
        writer.line(1, "FAMC", Ref('F', person.parentFamily));
    for (const int family : person.spouseFamilies)
        writer.line(1, "FAMS", Ref('F', family));
    writer.changed();
}

void WriteFamily(Writer& writer, Random& random, int id, const Family& family)
{
    writer.line("0 " + Ref('F', id) + " FAM");
    writer.line(1, "HUSB", Ref('I', family.husband));
    writer.line(1, "WIFE", Ref('I', family.wife));
    for (const int child : family.children)
        writer.line(1, "CHIL", Ref('I', child));
    // MARR is left out when the marriage year is after LastYear, and in 15% of the other families.
    if (family.marriageYear <= LastYear && random.chance(85))
        writer.event(1, "MARR", family.marriageYear, 85);
    if (random.chance(3))
        writer.event(1, "DIV", std::min(LastYear, family.marriageYear + random.between(2, 20)), 30);
    writer.changed();
}

}  // namespace

TSyntheticGedcomCounts WriteSyntheticGedcom(std::ostream& out, const TSyntheticGedcomOptions& options)
{
    // Places are made before the population, and both before any writing, all from the same
    // generator, so one seed always gives the same bytes.
    Random random(options.seed);
    const std::vector<Place> places = MakePlaces(random);
    // A negative count becomes 0, which still yields a header, one source, the repository, the
    // submitter and the trailer.
    Population population(random, std::max<std::int32_t>(options.people, 0));
    population.grow();

    // There is one source per 100 people and never fewer than one; for example, 2500 people give
    // 25 sources.
    const int sources = std::max(1, options.people / 100);
    Writer writer(out, random, places, sources);
    writer.header(1);
    int id = 0;
    for (const Person& person : population.people())
        WriteIndividual(writer, random, ++id, person);
    id = 0;
    for (const Family& family : population.families())
        WriteFamily(writer, random, ++id, family);
    for (int source = 1; source <= sources; ++source) {
        writer.line("0 " + Ref('S', source) + " SOUR");
        // Source n's parish is the place at index n % 5000, so source 1 uses places[1].
        writer.line(1, "TITL", "Parish register of " + places[static_cast<std::size_t>(source % PlaceCount)].name);
        writer.line(1, "REPO", "@R1@");
    }
    writer.line("0 @R1@ REPO");
    writer.line(1, "NAME", "County Record Office");
    writer.line("0 @U1@ SUBM");
    writer.line(1, "NAME", "Orvane");
    writer.line("0 TRLR");
    // The counts are taken from the population. The writer's destructor flushes the buffer before
    // the function returns to its caller.
    return {static_cast<std::int32_t>(population.people().size()), static_cast<std::int32_t>(population.families().size())};
}

}  // namespace orvane::genealogy
