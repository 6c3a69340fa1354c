#include "genealogy/temples.h"

#include <algorithm>
#include <array>

namespace orvane::genealogy {
namespace {

// Temples by their codes in genealogy files, sorted by code without regard to case.
// Coordinates are degrees times 10,000,000. A two-letter code is an older code of a temple
// that also has a longer one and carries the same name and position; the comment above each
// tells why it belongs to that temple.
constexpr std::array<TTemple, 183> kTemples{{
    {"ABA", "Aba Nigeria Temple", 51000000, 73499800},
    {"ACCRA", "Accra Ghana Temple", 55866000, -1780000},
    {"ADELA", "Adelaide Australia Temple", -348958000, 1386386000},
    // AL = ALBER: the ALberta temple: Cardston was Alberta's only temple when the short codes were in use
    {"AL", "Cardston Alberta Temple", 491979100, -1133092700},
    {"ALBER", "Cardston Alberta Temple", 491979100, -1133092700},
    {"ALBUQ", "Albuquerque New Mexico Temple", 351760000, -1065310000},
    {"ANCHO", "Anchorage Alaska Temple", 611810000, -1497620000},
    // AP = APIA: APia
    {"AP", "Apia Samoa Temple", -138390000, -1717830000},
    {"APIA", "Apia Samoa Temple", -138390000, -1717830000},
    {"ARIZO", "Mesa Arizona Temple", 334150000, -1118240000},
    {"ASUNC", "Asuncion Paraguay Temple", -252870000, -575810000},
    // AT = ATLAN: ATlanta
    {"AT", "Atlanta Georgia Temple", 339497000, -843150000},
    {"ATLAN", "Atlanta Georgia Temple", 339497000, -843150000},
    // AZ = ARIZO: the usual abbreviation of ArIZona, whose only temple then was Mesa
    {"AZ", "Mesa Arizona Temple", 334150000, -1118240000},
    // BA = BAIRE: Buenos Aires: B and A of its two words, as the long code also begins
    {"BA", "Buenos Aires Argentina Temple", -347260000, -585280000},
    {"BAIRE", "Buenos Aires Argentina Temple", -347260000, -585280000},
    // BG = BOGOT: BoGota: BO was already Boise's
    {"BG", "Bogota Colombia Temple", 47040000, -740620000},
    {"BILLI", "Billings Montana Temple", 458000000, -1084560000},
    {"BIRMI", "Birmingham Alabama Temple", 336510000, -868080000},
    {"BISMA", "Bismarck North Dakota Temple", 468530000, -1007400000},
    // BO = BOISE: BOise, the older of the two BO temples
    {"BO", "Boise Idaho Temple", 436030000, -1162940000},
    {"BOGOT", "Bogota Colombia Temple", 47040000, -740620000},
    {"BOISE", "Boise Idaho Temple", 436030000, -1162940000},
    {"BOSTO", "Boston Massachusetts Temple", 424430000, -712270000},
    {"BOUNT", "Bountiful Utah Temple", 408767000, -1118453000},
    {"BRISB", "Brisbane Australia Temple", -274830000, 1530340000},
    {"BROUG", "Baton Rouge Louisiana Temple", 304070000, -910290000},
    {"CAMPI", "Campinas Brazil Temple", -228860000, -470960000},
    {"CARAC", "Caracas Venezuela Temple", 104750000, -668300000},
    // CH = CHICA: CHicago
    {"CH", "Chicago Illinois Temple", 421180000, -878310000},
    {"CHICA", "Chicago Illinois Temple", 421180000, -878310000},
    {"CIUJU", "Ciudad Juarez Mexico Temple", 317220000, -1064300000},
    {"COCHA", "Cochabamba Bolivia Temple", -173600000, -661700000},
    {"COLJU", "Colonia Juarez Chihuahua Mexico Temple", 303160000, -1080780000},
    {"COLSC", "Columbia South Carolina Temple", 340670000, -809880000},
    {"COLUM", "Columbus Ohio Temple", 401000000, -830730000},
    {"COPEN", "Copenhagen Denmark Temple", 556880000, 125330000},
    {"CRIVE", "Columbia River Washington Temple", 462800000, -1192800000},
    {"CURIT", "Curitiba Brazil Temple", -254370000, -493130000},
    // DA = DALLA: DAllas
    {"DA", "Dallas Texas Temple", 329010000, -967430000},
    {"DALLA", "Dallas Texas Temple", 329010000, -967430000},
    {"DENVE", "Denver Colorado Temple", 395780000, -1048730000},
    {"DETRO", "Detroit Michigan Temple", 425960000, -832900000},
    {"DRAPE", "Draper Utah Temple", 404905000, -1118372000},
    // DV = DENVE: DenVer: DE would read as Detroit, which came later
    {"DV", "Denver Colorado Temple", 395780000, -1048730000},
    {"EDMON", "Edmonton Alberta Temple", 534620000, -1135600000},
    // EH = EHOUS: Endowment House: the long code is the same two letters followed by OUS
    {"EH", "Salt Lake Endowment House", 407710000, -1118930000},
    {"EHOUS", "Salt Lake Endowment House", 407710000, -1118930000},
    // FD = FREIB: Freiberg DDR: FR was already Frankfurt's
    {"FD", "Freiberg Germany Temple", 509170000, 133300000},
    // FR = FRANK: FRankfurt
    {"FR", "Frankfurt Germany Temple", 502510000, 86420000},
    {"FRANK", "Frankfurt Germany Temple", 502510000, 86420000},
    {"FREIB", "Freiberg Germany Temple", 509170000, 133300000},
    {"FRESN", "Fresno California Temple", 368480000, -1197770000},
    {"FUKUO", "Fukuoka Japan Temple", 335760000, 1303670000},
    // GU = GUATE: GUatemala, the oldest GU temple (Guayaquil has GY, Guadalajara none)
    {"GU", "Guatemala City Guatemala Temple", 145950000, -904900000},
    {"GUADA", "Guadalajara Mexico Temple", 206830000, -1034200000},
    {"GUATE", "Guatemala City Guatemala Temple", 145950000, -904900000},
    {"GUAYA", "Guayaquil Ecuador Temple", -21400000, -798900000},
    // GY = GUAYA: GuaYaquil: GU was already Guatemala's
    {"GY", "Guayaquil Ecuador Temple", -21400000, -798900000},
    // HA = HAWAI: HAwaii, Laie being the only Hawaii temple then
    {"HA", "Laie Hawaii Temple", 216400000, -1579270000},
    {"HAGUE", "The Hague Netherlands Temple", 520580000, 44800000},
    {"HALIF", "Halifax Nova Scotia Temple", 447150000, -636500000},
    {"HAWAI", "Laie Hawaii Temple", 216400000, -1579270000},
    {"HELSI", "Helsinki Finland Temple", 602140000, 248270000},
    {"HERMO", "Hermosillo Sonora Mexico Temple", 290720000, -1109800000},
    {"HKONG", "Hong Kong China Temple", 223403167, 1141773361},
    {"HOUST", "Houston Texas Temple", 300010000, -955770000},
    // IF = IFALL: Idaho Falls: the long code begins with the same two letters
    {"IF", "Idaho Falls Idaho Temple", 435020000, -1120410000},
    {"IFALL", "Idaho Falls Idaho Temple", 435020000, -1120410000},
    // JO = JOHAN: JOhannesburg
    {"JO", "Johannesburg South Africa Temple", -261780000, 280300000},
    {"JOHAN", "Johannesburg South Africa Temple", -261780000, 280300000},
    // JR = JRIVE: Jordan River: the long code begins with the same two letters
    {"JR", "Jordan River Utah Temple", 405690000, -1119290000},
    {"JRIVE", "Jordan River Utah Temple", 405690000, -1119290000},
    {"KIEV", "Kyiv Ukraine Temple", 504000000, 303600000},
    {"KONA", "Kona Hawaii Temple", 196580000, -1559890000},
    // LA = LANGE: Los Angeles: the long code begins with the same two letters
    {"LA", "Los Angeles California Temple", 340540000, -1184320000},
    {"LANGE", "Los Angeles California Temple", 340540000, -1184320000},
    // LD = LONDO: LonDon: LO would read as Logan
    {"LD", "London England Temple", 511710000, -330000},
    // LG = LOGAN: LoGan: LO would read as London
    {"LG", "Logan Utah Temple", 417370000, -1118240000},
    // LI = LIMA: LIma
    {"LI", "Lima Peru Temple", -120800000, -769500000},
    {"LIMA", "Lima Peru Temple", -120800000, -769500000},
    {"LOGAN", "Logan Utah Temple", 417370000, -1118240000},
    {"LONDO", "London England Temple", 511710000, -330000},
    {"LOUIS", "Louisville Kentucky Temple", 383240000, -854720000},
    {"LUBBO", "Lubbock Texas Temple", 335330000, -1019370000},
    // LV = LVEGA: Las Vegas: the long code begins with the same two letters
    {"LV", "Las Vegas Nevada Temple", 361700000, -1150640000},
    {"LVEGA", "Las Vegas Nevada Temple", 361700000, -1150640000},
    // MA = MANTI: MAnti, the oldest MA temple (Manila and Madrid came much later)
    {"MA", "Manti Utah Temple", 392740000, -1116360000},
    {"MADRI", "Madrid Spain Temple", 404060000, -36460000},
    {"MANHA", "Manhattan New York Temple", 407730000, -739820000},
    {"MANIL", "Manila Philippines Temple", 146100000, 1210800000},
    {"MANTI", "Manti Utah Temple", 392740000, -1116360000},
    {"MEDFO", "Medford Oregon Temple", 424060000, -1228840000},
    {"MELBO", "Melbourne Australia Temple", -378700000, 1452400000},
    {"MEMPH", "Memphis Tennessee Temple", 352000000, -898300000},
    {"MERID", "Merida Mexico Temple", 209900000, -896130000},
    {"MEXIC", "Mexico City Mexico Temple", 194640000, -990840000},
    {"MNTVD", "Montevideo Uruguay Temple", -348870000, -560900000},
    {"MONTE", "Monterrey Mexico Temple", 256700000, -1003500000},
    {"MONTI", "Monticello Utah Temple", 378700000, -1093470000},
    {"MONTR", "Montreal Quebec Temple", 455500000, -734800000},
    // MT = MTIMP: Mount Timpanogos: the long code begins with the same two letters
    {"MT", "Mount Timpanogos Utah Temple", 403770000, -1117600000},
    {"MTIMP", "Mount Timpanogos Utah Temple", 403770000, -1117600000},
    // MX = MEXIC: the usual abbreviation of MeXico, Mexico City being the country's first temple
    {"MX", "Mexico City Mexico Temple", 194640000, -990840000},
    {"NASHV", "Nashville Tennessee Temple", 359700000, -867800000},
    {"NAUV2", "Nauvoo Illinois (new) Temple", 405508222, -913842417},
    {"NAUVO", "Nauvoo (original) Temple", 405508222, -913842417},
    {"NBEAC", "Newport Beach California Temple", 336280000, -1178440000},
    {"NUKUA", "Nuku'alofa Tonga Temple", -211420000, -1752230000},
    // NV = NAUVO: the usual abbreviation of NauVoo; the short codes predate the rebuilt temple (NAUV2)
    {"NV", "Nauvoo (original) Temple", 405508222, -913842417},
    {"NYORK", "New York New York Temple", 407730000, -739820000},
    // NZ = NZEAL: New Zealand: the long code begins with the same two letters
    {"NZ", "Hamilton New Zealand Temple", -378210000, 1752330000},
    {"NZEAL", "Hamilton New Zealand Temple", -378210000, 1752330000},
    {"OAKLA", "Oakland California Temple", 378040000, -1222000000},
    {"OAXAC", "Oaxaca Mexico Temple", 170700000, -967200000},
    // OG = OGDEN: OGden
    {"OG", "Ogden Utah Temple", 412270000, -1119700000},
    {"OGDEN", "Ogden Utah Temple", 412270000, -1119700000},
    // OK = OAKLA: OaKland: OA would not tell it from Oaxaca, and Oklahoma City came much later
    {"OK", "Oakland California Temple", 378040000, -1222000000},
    {"OKLAH", "Oklahoma City Oklahoma Temple", 356080000, -976090000},
    {"ORLAN", "Orlando Florida Temple", 285200000, -814800000},
    {"PALEG", "Porto Alegre Brazil Temple", -300300000, -512100000},
    {"PALMY", "Palmyra New York Temple", 430380000, -772350000},
    {"PANAM", "Panama City Panama Temple", 89900000, -795200000},
    {"PAPEE", "Papeete Tahiti Temple", -175400000, -1495700000},
    {"PERTH", "Perth Australia Temple", -319000000, 1158500000},
    // PO = POFFI: the President's Office: the long code begins with the same two letters
    {"PO", "President's Office Salt Lake City Utah", 407700000, -1118890000},
    {"POFFI", "President's Office Salt Lake City Utah", 407700000, -1118890000},
    {"PORTL", "Portland Oregon Temple", 454100000, -1227300000},
    {"PREST", "Preston England Temple", 536700000, -26300000},
    {"PROVO", "Provo Utah Temple", 402640000, -1116500000},
    // PT = PORTL: PorTland: PO was already the President's Office
    {"PT", "Portland Oregon Temple", 454100000, -1227300000},
    // PV = PROVO: ProVo: PR would not tell it from Preston
    {"PV", "Provo Utah Temple", 402640000, -1116500000},
    {"RALEI", "Raleigh North Carolina Temple", 357400000, -788200000},
    {"RECIF", "Recife Brazil Temple", -80330000, -349050000},
    {"REDLA", "Redlands California Temple", 340440000, -1172110000},
    {"REGIN", "Regina Saskatchewan Temple", 504400000, -1045500000},
    {"RENO", "Reno Nevada Temple", 394900000, -1198000000},
    {"REXBU", "Rexburg Idaho Temple", 438160000, -1117780000},
    // SA = SDIEG: SAn Diego: SD was already Sydney's
    {"SA", "San Diego California Temple", 328820000, -1172180000},
    {"SACRA", "Sacramento California Temple", 386300000, -1212200000},
    {"SANTI", "Santiago Chile Temple", -334310000, -705780000},
    {"SANTO", "San Antonio Texas Temple", 295760000, -985360000},
    // SD = SYDNE: SyDney, dedicated before San Diego
    {"SD", "Sydney Australia Temple", -337730000, 1510700000},
    {"SDIEG", "San Diego California Temple", 328820000, -1172180000},
    {"SDOMI", "Santo Domingo Dominican Republic Temple", 184700000, -699370000},
    // SE = SEATT: SEattle, dedicated before Seoul
    {"SE", "Seattle Washington Temple", 476180000, -1221320000},
    {"SEATT", "Seattle Washington Temple", 476180000, -1221320000},
    {"SEOUL", "Seoul Korea Temple", 375580000, 1269440000},
    // SG = SGEOR: St. George: the long code begins with the same two letters
    {"SG", "St. George Utah Temple", 371030000, -1135780000},
    {"SGEOR", "St. George Utah Temple", 371030000, -1135780000},
    {"SJOSE", "San Jose Costa Rica Temple", 99370000, -840910000},
    // SL = SLAKE: Salt Lake: the long code begins with the same two letters
    {"SL", "Salt Lake Temple", 407704722, -1118920417},
    {"SLAKE", "Salt Lake Temple", 407704722, -1118920417},
    {"SLOUI", "St. Louis Missouri Temple", 386200000, -904700000},
    // SN = SANTI: SaNtiago: SA went to San Diego
    {"SN", "Santiago Chile Temple", -334310000, -705780000},
    {"SNOWF", "Snowflake Arizona Temple", 345060000, -1100840000},
    // SO = SEOUL: SeOul: SE was already Seattle's
    {"SO", "Seoul Korea Temple", 375580000, 1269440000},
    // SP = SPAUL: Sao Paulo: the long code begins with the same two letters
    {"SP", "Sao Paulo Brazil Temple", -235750000, -467200000},
    {"SPAUL", "Sao Paulo Brazil Temple", -235750000, -467200000},
    {"SPMIN", "St. Paul Minnesota Temple", 449900000, -929600000},
    {"SPOKA", "Spokane Washington Temple", 476500000, -1172500000},
    {"STOCK", "Stockholm Sweden Temple", 591230000, 181090000},
    {"SUVA", "Suva Fiji Temple", -181300000, 1784400000},
    // SW = SWISS: SWiss, the Bern temple's original name
    {"SW", "Bern Switzerland Temple", 469970000, 74580000},
    {"SWISS", "Bern Switzerland Temple", 469970000, 74580000},
    {"SYDNE", "Sydney Australia Temple", -337730000, 1510700000},
    // TA = PAPEE: TAhiti, Papeete's island
    {"TA", "Papeete Tahiti Temple", -175400000, -1495700000},
    {"TAIPE", "Taipei Taiwan Temple", 250430000, 1215660000},
    {"TAMPI", "Tampico Mexico Temple", 222650000, -978730000},
    {"TFALL", "Twin Falls Idaho Temple", 425740000, -1144230000},
    // TG = NUKUA: the usual abbreviation of TonGa, Nuku'alofa being its temple
    {"TG", "Nuku'alofa Tonga Temple", -211420000, -1752230000},
    {"TGUTI", "Tuxtla Gutierrez Mexico Temple", 167550000, -931130000},
    // TK = TOKYO: ToKyo: TO would read as Toronto
    {"TK", "Tokyo Japan Temple", 356550000, 1397300000},
    {"TOKYO", "Tokyo Japan Temple", 356550000, 1397300000},
    {"TORON", "Toronto Ontario, Canada Temple", 437443333, -797461778},
    // TP = TAIPE: TaiPei: TA was already Tahiti's
    {"TP", "Taipei Taiwan Temple", 250430000, 1215660000},
    // TR = TORON: ToRonto: TO would read as Tokyo
    {"TR", "Toronto Ontario, Canada Temple", 437443333, -797461778},
    {"VERAC", "Veracruz Mexico Temple", 191640000, -961300000},
    {"VERNA", "Vernal Utah Temple", 404560000, -1095280000},
    {"VILLA", "Villahermosa Mexico Temple", 179940000, -929460000},
    // WA = WASHI: WAshington D.C.
    {"WA", "Washington D.C. Temple", 390150000, -770680000},
    {"WASHI", "Washington D.C. Temple", 390150000, -770680000},
    {"WINTE", "Winter Quarters Nebraska Temple", 413339056, -959662667},
}};

char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

int compareIgnoringCase(std::string_view a, std::string_view b)
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const auto x = static_cast<unsigned char>(upperAscii(a[i]));
        const auto y = static_cast<unsigned char>(upperAscii(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

std::span<const TTemple> TempleTable() { return kTemples; }

const TTemple* LookupTemple(std::string_view text)
{
    // Codes have at most five characters, so anything after them is ignored ("SLAKEX" is
    // Salt Lake), while a shorter code has to be the whole text.
    const std::string_view key = text.substr(0, 5);
    const auto found = std::lower_bound(kTemples.begin(), kTemples.end(), key, [](const TTemple& temple, std::string_view wanted) {
        return compareIgnoringCase(temple.Code, wanted) < 0;
    });
    if (found == kTemples.end() || compareIgnoringCase(found->Code, key) != 0)
        return nullptr;
    return &*found;
}

}  // namespace orvane::genealogy
