#include "places/division_words.h"

#include <algorithm>
#include <span>
#include <vector>

#include "places/letter_fold.h"

namespace orvane::places {

namespace {

// A trailing "County" and "Parish" are dropped by normalising already, on both sides; they
// stay here for the names that end in them before another word is taken off.
constexpr std::string_view kWordsBefore[] = {
    "City and County of ", "City and Borough of ", "County ", "Parish of ", "Borough of ", "Royal Borough of ", "London Borough of ", "Metropolitan Borough of ",
    "Municipality of ", "Urban Municipality of ", "Province of ", "Commune of ", "Comuna ", "Municipio de ",
    "Municipio ", "Amphoe Mueang ", "Amphoe ", "Huyện ", "Provincia de ", "Provincia di ", "Provincia del ",
    "Provincia ", "Kabupaten ", "Kota ", "Departamento de ", "Departamento del ", "Departamento ", "Shahrestān-e ",
    "Powiat ", "Gemeente ", "Obshtina ", "Gorodskoy Okrug ", "Oraş ", "Okres ", "Partido de ", "Muang ",
    "Markaz ", "Municipiul ", "Grad ", "Distrito de ", "Politischer Bezirk ", "Općina ", "Daïra de ",
    "Thành Phố ", "Srŏk ", "Bashkia ", "Landkreis ", "Kreis ", "Regierungsbezirk ", "Département du ",
    "Département de la ", "Département de l’", "Département des ", "Département de ", "województwo ", "Kraj ",
};
constexpr std::string_view kWordsAfter[] = {
    " City and Borough", " Borough", " Census Area", " Municipality", " County", " Parish", " District",
    " Rayon", " Raion", " Shi", " İlçesi", " pagasts", " Kommun", " Kommune", " Okrug", " Tumani", " Járás",
    " Aūdany", " vald", " Department", " Zone", " Gun", " Province", " Region", " Oblast", " Governorate",
    " Krai", " Division", " Voivodeship", " Prefecture", "-shi", "-ku", " län", " kraj",
};

constexpr std::string_view kWrittenWords[] = {"COUNTY", "CO", "PARISH", "BOROUGH"};

// The words other countries put to a division's name, as WrittenWords gives them (lower case,
// accents kept, "woj." without its full stop): before it in Poland, Germany, Switzerland, the
// Netherlands, Czechia and the Russian Empire, after it in Scandinavia, Czechia and Hungary.
constexpr std::u32string_view kOwnWordsBefore[] = {
    U"woj", U"województwo", U"powiat", U"gmina", U"landkreis", U"kreis", U"kanton", U"provincie", U"provinz",
    U"kraj", U"gubernia", U"guberniya",
};
constexpr std::u32string_view kOwnWordsAfter[] = {
    U"län", U"kommun", U"socken", U"fylke", U"kommune", U"amt", U"sogn", U"kraj", U"megye",
};

bool isOwnDivisionWord(std::string_view token, std::span<const std::u32string_view> words)
{
    const std::vector<std::u32string> written = WrittenWords(token);
    return written.size() == 1 && std::find(words.begin(), words.end(), written.front()) != words.end();
}

std::string_view trimmedBlanks(std::string_view text)
{
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return text;
}

// In their normalised form: upper case, accents and digits gone, so "Hôpital" is HOPITAL and
// "Straße" STRABE. Words that are often a place's own name (BURG, HOF, PLACE, GATE) or another
// abbreviation (STE for Sainte) are left out.
constexpr std::string_view kBuildingWords[] = {
    // English
    "HOSPITAL", "HOSP", "HOSPL", "INFIRMARY", "ASYLUM", "WORKHOUSE", "CHURCH", "CH", "CHURCHYARD", "CHAPEL",
    "CHAP", "CATHEDRAL", "ABBEY", "PRIORY", "MINSTER", "PALACE", "CASTLE", "MANOR", "HOUSE", "HSE", "HALL",
    "SQUARE", "SQ", "STREET", "STR", "ROAD", "RD", "LANE", "AVENUE", "AVE", "TERRACE", "TCE", "SUITE", "ROOM",
    "RM", "APARTMENT", "APT", "CEMETERY", "CEMETARY", "CEM", "CEMY", "GRAVEYARD", "FARM", "RANCH", "PLANTATION",
    "HOMESTEAD",
    // French
    "HOPITAL", "EGLISE", "CHAPELLE", "PALAIS", "CHATEAU", "MAISON", "RUE", "CIMETIERE", "FERME",
    // German
    "KRANKENHAUS", "SPITAL", "KIRCHE", "KAPELLE", "PALAST", "SCHLOSS", "SCHLOB", "HAUS", "PLATZ", "STRASSE",
    "STRABE", "GASSE", "FRIEDHOF", "BAUERNHOF",
    // Dutch
    "ZIEKENHUIS", "GASTHUIS", "KERK", "KAPEL", "PALEIS", "KASTEEL", "PLEIN", "STRAAT", "KERKHOF", "BEGRAAFPLAATS",
    "BOERDERIJ",
    // Spanish, Italian and Portuguese
    "IGLESIA", "CAPILLA", "PALACIO", "CASTILLO", "CALLE", "PLAZA", "CEMENTERIO", "HACIENDA", "GRANJA", "OSPEDALE",
    "CHIESA", "CAPPELLA", "PALAZZO", "CASTELLO", "PIAZZA", "CIMITERO", "FATTORIA", "IGREJA", "CAPELA", "CASTELO",
    "RUA", "PRACA", "CEMITERIO", "FAZENDA",
    // Scandinavian
    "KIRKE", "KYRKA", "KIRKEGARD", "KYRKOGARD", "SYGEHUS", "SJUKHUS", "GADE", "GATA",
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A house number leads the part: "3 Belgrave Sq.", "12a High Street". A number after a name
// ("Paris 16") numbers a district of it instead.
bool beginsWithHouseNumber(std::string_view written)
{
    while (!written.empty() && static_cast<unsigned char>(written.front()) <= ' ')
        written.remove_prefix(1);
    return !written.empty() && isDigit(written.front());
}

}  // namespace

std::string WithoutDivisionWord(std::string_view name)
{
    for (const std::string_view word : kWordsBefore)
        if (name.size() > word.size() && name.starts_with(word))
            return std::string(name.substr(word.size()));
    for (const std::string_view word : kWordsAfter)
        if (name.size() > word.size() && name.ends_with(word))
            return std::string(name.substr(0, name.size() - word.size()));
    return {};
}

std::string WithoutOwnDivisionWord(std::string_view part)
{
    part = trimmedBlanks(part);
    const std::size_t firstBlank = part.find(' ');
    if (firstBlank == std::string_view::npos)
        return {};  // a word alone is a name
    if (isOwnDivisionWord(part.substr(0, firstBlank), kOwnWordsBefore))
        return std::string(trimmedBlanks(part.substr(firstBlank)));
    const std::size_t lastBlank = part.rfind(' ');
    if (isOwnDivisionWord(part.substr(lastBlank + 1), kOwnWordsAfter))
        return std::string(trimmedBlanks(part.substr(0, lastBlank)));
    return {};
}

bool EndsWithDivisionWord(std::string_view text)
{
    while (!text.empty() && (text.back() == '.' || static_cast<unsigned char>(text.back()) <= ' '))
        text.remove_suffix(1);
    const std::size_t blank = text.find_last_of(' ');
    if (blank == std::string_view::npos)
        return false;  // a word alone names nothing but itself
    std::string last(text.substr(blank + 1));
    for (char& c : last)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    for (const std::string_view word : kWrittenWords)
        if (last == word)
            return true;
    return false;
}

bool IsBuildingWord(std::string_view word)
{
    for (const std::string_view building : kBuildingWords)
        if (word == building)
            return true;
    return false;
}

TPlacePartBuilding ClassifyPlacePart(std::string_view written, std::string_view normalised)
{
    TPlacePartBuilding kind;
    const bool number = beginsWithHouseNumber(written);
    bool names = false;      // a word that is no building word
    bool buildings = false;  // a building word
    std::size_t start = 0;
    while (start < normalised.size()) {
        const std::size_t blank = std::min(normalised.find(' ', start), normalised.size());
        const std::string_view word = normalised.substr(start, blank - start);
        const bool street = word == "SAINT" && blank == normalised.size() && start > 0;
        (IsBuildingWord(word) || street ? buildings : names) = true;
        start = blank + 1;
    }
    kind.NamesBuilding = number || buildings;
    kind.OnlyBuilding = buildings && !names;
    return kind;
}

}  // namespace orvane::places
