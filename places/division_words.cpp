#include "places/division_words.h"

namespace orvane::places {

namespace {

// A trailing "County" and "Parish" are dropped by normalising already, on both sides; they
// stay here for the names that end in them before another word is taken off.
constexpr std::string_view kWordsBefore[] = {
    "County ", "Parish of ", "Borough of ", "Royal Borough of ", "London Borough of ", "Metropolitan Borough of ",
    "Municipality of ", "Urban Municipality of ", "Province of ", "Commune of ", "Comuna ", "Municipio de ",
    "Municipio ", "Amphoe Mueang ", "Amphoe ", "Huyện ", "Provincia de ", "Provincia di ", "Provincia del ",
    "Provincia ", "Kabupaten ", "Kota ", "Departamento de ", "Departamento del ", "Departamento ", "Shahrestān-e ",
    "Powiat ", "Gemeente ", "Obshtina ", "Gorodskoy Okrug ", "Oraş ", "Okres ", "Partido de ", "Muang ",
    "Markaz ", "Municipiul ", "Grad ", "Distrito de ", "Politischer Bezirk ", "Općina ", "Daïra de ",
    "Thành Phố ", "Srŏk ", "Bashkia ", "Landkreis ", "Kreis ", "Regierungsbezirk ", "Département du ",
    "Département de la ", "Département de l’", "Département des ", "Département de ",
};
constexpr std::string_view kWordsAfter[] = {
    " City and Borough", " Borough", " Census Area", " Municipality", " County", " Parish", " District",
    " Rayon", " Raion", " Shi", " İlçesi", " pagasts", " Kommun", " Kommune", " Okrug", " Tumani", " Járás",
    " Aūdany", " vald", " Department", " Zone", " Gun", " Province", " Region", " Oblast", " Governorate",
    " Krai", " Division", " Voivodeship", " Prefecture", "-shi", "-ku",
};

constexpr std::string_view kWrittenWords[] = {"COUNTY", "CO", "PARISH", "BOROUGH"};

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

}  // namespace orvane::places
