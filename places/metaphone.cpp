#include "places/metaphone.h"

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

namespace orvane::places {
namespace {

// How the letters around a match decide whether a rule applies.
enum class RuleCondition : unsigned char {
    AtStart = 0,
    ContextBefore = 1,
    ContextAfter = 2,
    VowelAfter = 3,  // no rule uses it
    VowelAfterNotAtStart = 4,
    BetweenContextLetters = 5,
    ContextBeforeNotAtEnd = 6,
    Never7 = 7,  // no rule uses it
    Never8 = 8,
    Never9 = 9,
    ContextEndsWord = 10,
    Always = 11,
};

struct TRule {
    std::string_view Pattern;
    std::string_view Replacement;
    RuleCondition Condition;
    std::string_view Context;
};

using enum RuleCondition;

// Rules with the same pattern stand together and form a group: the first rule of a group that
// matches anywhere in the word wins the whole group. "0" stands for the sound of TH. Rule "1"
// can never match a word of letters; the stored keys were made with it in place, so it stays.
constexpr std::array<TRule, 67> MetaphoneRules{{
    {"AE", "E", AtStart, ""},           {"GN", "N", AtStart, ""},
    {"KN", "N", AtStart, ""},           {"PN", "N", AtStart, ""},
    {"WR", "R", AtStart, ""},           {"PS", "S", AtStart, ""},
    {"WH", "W", AtStart, ""},           {"B", "B", ContextBeforeNotAtEnd, "M"},
    {"B", "B", Always, ""},             {"C", "X", BetweenContextLetters, "CA"},
    {"C", "X", ContextAfter, "H"},      {"C", "S", ContextAfter, "I"},
    {"C", "S", ContextAfter, "E"},      {"C", "S", ContextAfter, "Y"},
    {"C", "", BetweenContextLetters, "SE"}, {"C", "", BetweenContextLetters, "SI"},
    {"C", "K", Always, ""},             {"D", "J", ContextAfter, "GE"},
    {"D", "J", ContextAfter, "GY"},     {"D", "J", ContextAfter, "GI"},
    {"D", "T", Always, ""},             {"F", "F", Always, ""},
    {"1", "K", Always, ""},             {"G", "G", ContextAfter, "G"},
    {"G", "", ContextBefore, "G"},      {"G", "", Never8, "H"},
    {"G", "", ContextEndsWord, "N"},    {"G", "", ContextEndsWord, "NED"},
    {"G", "", BetweenContextLetters, "DE"}, {"G", "J", ContextAfter, "I"},
    {"G", "J", ContextAfter, "E"},      {"G", "J", ContextAfter, "Y"},
    {"G", "K", Always, ""},             {"H", "", Never9, ""},
    {"H", "", ContextBefore, "C"},      {"H", "", ContextBefore, "S"},
    {"H", "", ContextBefore, "P"},      {"H", "", ContextBefore, "T"},
    {"H", "", ContextBefore, "G"},      {"H", "", Always, ""},
    {"J", "J", Always, ""},             {"K", "", ContextBefore, "C"},
    {"K", "K", Always, ""},             {"L", "L", Always, ""},
    {"M", "M", Always, ""},             {"N", "N", Always, ""},
    {"P", "F", ContextAfter, "H"},      {"P", "P", Always, ""},
    {"Q", "K", Always, ""},             {"R", "R", Always, ""},
    {"S", "X", ContextAfter, "H"},      {"S", "X", BetweenContextLetters, "SO"},
    {"S", "X", BetweenContextLetters, "SA"}, {"S", "S", Always, ""},
    {"T", "X", ContextAfter, "IA"},     {"T", "X", ContextAfter, "IO"},
    {"T", "", ContextAfter, "CH"},      {"T", "0", ContextAfter, "H"},
    {"T", "T", Always, ""},             {"V", "F", Always, ""},
    {"W", "W", VowelAfterNotAtStart, ""}, {"W", "", Always, ""},
    {"X", "S", AtStart, ""},            {"X", "KS", Always, ""},
    {"Y", "Y", VowelAfterNotAtStart, ""}, {"Y", "", Always, ""},
    {"Z", "S", Always, ""},
}};

// One match: what it adds to the key and where, 1-based.
struct Hit {
    std::string_view replacement;
    std::size_t position;
};

// Upper-case ASCII letters only, doubled letters collapsed except G.
std::string prepareWord(std::string_view text)
{
    std::string letters;
    for (const char c : text) {
        if (c >= 'a' && c <= 'z')
            letters += static_cast<char>(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z')
            letters += c;
    }
    std::string word;
    for (std::size_t index = 0; index < letters.size(); ++index) {
        if (index == 0 || letters[index] != letters[index - 1] || letters[index] == 'G')
            word += letters[index];
    }
    return word;
}

bool isVowel(char letter)
{
    return std::string_view("AEIOU").find(letter) != std::string_view::npos;
}

// The letters of `word` from a 1-based position, at most `count` of them.
std::string_view lettersFrom(std::string_view word, std::size_t position, std::size_t count)
{
    return position > word.size() ? std::string_view{} : word.substr(position - 1, count);
}

// The context before a match is read from max(1, p - c - 1), which for one letter is the letter
// two places back; the stored keys were made this way.
bool contextBeforeMatches(std::string_view word, std::size_t p, std::string_view context)
{
    const std::size_t c = context.size();
    const std::size_t start = p >= c + 2 ? p - c - 1 : 1;
    return lettersFrom(word, start, c) == context;
}

bool MetaphoneRuleMatches(const TRule& rule, std::string_view word, std::size_t p)
{
    const std::size_t length = word.size();
    const std::string_view context = rule.Context;
    const std::size_t c = context.size();
    if (p + rule.Pattern.size() - 1 > length || word.substr(p - 1, rule.Pattern.size()) != rule.Pattern)
        return false;
    switch (rule.Condition) {
    case AtStart:
        return p == 1;
    case ContextBefore:
        return p - 1 >= c && contextBeforeMatches(word, p, context);
    case ContextAfter:
        return length - p >= c && lettersFrom(word, p + 1, c) == context;
    case VowelAfter:
        return p < length && isVowel(word[p]);
    case VowelAfterNotAtStart:
        return p >= 2 && p < length && isVowel(word[p]);
    case BetweenContextLetters:
        return c == 2 && p >= 2 && p < length && word[p - 2] == context[0] && word[p] == context[1];
    case ContextBeforeNotAtEnd:
        return p < length && c <= p - 1 && contextBeforeMatches(word, p, context);
    case ContextEndsWord:
        return length - p == c && lettersFrom(word, p + 1, c) == context;
    case Always:
        return true;
    case Never7:
    case Never8:
    case Never9:
        break;
    }
    return false;
}

std::vector<Hit> ApplyMetaphoneRules(std::string_view word)
{
    std::vector<Hit> hits;
    for (std::size_t index = 0; index < MetaphoneRules.size();) {
        const TRule& rule = MetaphoneRules[index];
        bool matched = false;
        for (std::size_t p = 1; p <= word.size(); ++p) {
            if (MetaphoneRuleMatches(rule, word, p)) {
                hits.push_back({rule.Replacement, p});
                matched = true;
            }
        }
        ++index;
        if (matched) {
            while (index < MetaphoneRules.size() && MetaphoneRules[index].Pattern == rule.Pattern)
                ++index;
        }
    }
    return hits;
}

// This exact selection sort decides the order of hits at one position, which the stored keys
// depend on; a stable sort would give other keys for words such as KNIGHT.
void sortByPosition(std::vector<Hit>& hits)
{
    for (std::size_t i = 0; i < hits.size(); ++i) {
        std::size_t smallest = i;
        for (std::size_t j = i + 1; j < hits.size(); ++j) {
            if (hits[j].position < hits[smallest].position)
                smallest = j;
        }
        if (smallest != i)
            std::swap(hits[i], hits[smallest]);
    }
}

}  // namespace

std::string MetaphoneKey(std::string_view text, [[maybe_unused]] int maxLength)
{
    const std::string word = prepareWord(text);
    std::vector<Hit> hits = ApplyMetaphoneRules(word);
    sortByPosition(hits);
    std::string key;
    bool hitAtStart = false;
    for (const Hit& hit : hits) {
        key += hit.replacement;
        hitAtStart = hitAtStart || hit.position == 1;
    }
    if (!hitAtStart && !word.empty())
        key.insert(key.begin(), word.front());
    return key;
}

}  // namespace orvane::places
