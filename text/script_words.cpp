#include "text/script_words.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include "text/utf8.h"

namespace orvane::text {

namespace {

bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A character beyond ASCII that may stand in a word without being a letter.
bool IsAllowedSign(int8_t category)
{
    return category == U_DASH_PUNCTUATION || category == U_INITIAL_PUNCTUATION ||
           category == U_FINAL_PUNCTUATION || category == U_SPACE_SEPARATOR;
}

// One word, its characters taken one at a time.
class WordCheck {
public:
    // False once the word cannot be one.
    bool take(char32_t c)
    {
        if (c < 0x80 && !IsAsciiLetter(c)) {
            endRun();
            return runReads_;
        }
        const auto category = static_cast<int8_t>(u_charType(static_cast<UChar32>(c)));
        if (c == kReplacementCharacter || category == U_CONTROL_CHAR || category == U_UNASSIGNED ||
            category == U_PRIVATE_USE_CHAR || category == U_SURROGATE)
            return false;
        const bool letter = (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_L_MASK) != 0;
        const bool mark = (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_M_MASK) != 0;
        if (!letter && !mark) {
            endRun();
            return runReads_ && IsAllowedSign(category);
        }
        if (!takeScript(c))
            return false;
        if (letter)
            takeCase(c);
        return runReads_;
    }

    bool reads()
    {
        endRun();
        return runReads_;
    }

private:
    bool takeScript(char32_t c)
    {
        UErrorCode status = U_ZERO_ERROR;
        const UScriptCode script = uscript_getScript(static_cast<UChar32>(c), &status);
        if (U_FAILURE(status) || script == USCRIPT_COMMON || script == USCRIPT_INHERITED)
            return true;
        if (script_ == USCRIPT_INVALID_CODE)
            script_ = script;
        if (script == USCRIPT_LATIN) {
            ++latinLetters_;
            asciiInRun_ = asciiInRun_ || c < 0x80;
        }
        return script == script_;
    }

    void takeCase(char32_t c)
    {
        const bool upper = u_isupper(static_cast<UChar32>(c)) || u_istitle(static_cast<UChar32>(c));
        if (upper && afterSmall_)
            runReads_ = false;
        afterSmall_ = u_islower(static_cast<UChar32>(c));
    }

    void endRun()
    {
        if (latinLetters_ >= 3 && !asciiInRun_)
            runReads_ = false;
        latinLetters_ = 0;
        asciiInRun_ = false;
        afterSmall_ = false;
    }

    UScriptCode script_ = USCRIPT_INVALID_CODE;
    std::size_t latinLetters_ = 0;
    bool asciiInRun_ = false;
    bool afterSmall_ = false;
    bool runReads_ = true;
};

}  // namespace

TWordsReading ReadWordsOfOneScript(std::string_view utf8)
{
    TWordsReading reading;
    std::size_t position = 0;
    while (position < utf8.size()) {
        while (position < utf8.size() && utf8[position] == ' ')
            ++position;
        WordCheck word;
        bool reads = true;
        bool beyondAscii = false;
        while (position < utf8.size() && utf8[position] != ' ') {
            const std::size_t start = position;
            const char32_t c = nextCodePoint(utf8, position);
            // A well-formed U+FFFD in the text is as unreadable as one a conversion wrote.
            beyondAscii = beyondAscii || static_cast<unsigned char>(utf8[start]) >= 0x80;
            reads = reads && word.take(c);
        }
        if (!beyondAscii)
            continue;
        ++reading.words;
        if (!reads || !word.reads())
            ++reading.unreadable;
    }
    return reading;
}

}  // namespace orvane::text
