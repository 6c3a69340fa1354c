/*
 * Decides, word by word, whether a decoded text reads as real words. ReadWordsOfOneScript splits
 * the text at spaces, skips all-ASCII words, composes each remaining word to NFC in UTF-16 and
 * feeds its code points one at a time to a fresh WordCheck. WordCheck keeps some state for the
 * whole word, namely the script the first scripted letter fixed. It keeps other state per run of
 * letters (case, Latin count, whether an ASCII letter appeared); a run ends at any non-letter
 * sign. The first rejected character stops the word, and reads() then closes the last run so that
 * the end-of-run rule applies to it too.
 */
#include "text/script_words.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/uscript.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <string>

#include "text/utf8.h"

#include <algorithm>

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
        // ASCII digits, punctuation and controls end the run but never reject the word themselves;
        // only what the run already decided counts.
        if (c < 0x80 && !IsAsciiLetter(c)) {
            endRun();
            return runReads_;
        }
        const auto category = static_cast<int8_t>(u_charType(static_cast<UChar32>(c)));
        // U+FFFD also arrives from Composed for bytes that were not UTF-8, so such a word is
        // rejected here.
        if (c == kReplacementCharacter || category == U_CONTROL_CHAR || category == U_UNASSIGNED ||
            category == U_PRIVATE_USE_CHAR || category == U_SURROGATE)
            return false;
        const bool letter = (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_L_MASK) != 0;
        const bool mark = (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_M_MASK) != 0;
        // Another sign beyond ASCII ends the run and is allowed only when it is a dash, an opening
        // or closing quotation mark or a space separator such as a no-break space. The superscript
        // three in "Stanis³aw" is a number sign and rejects the word.
        if (!letter && !mark) {
            endRun();
            return runReads_ && IsAllowedSign(category);
        }
        // A mark left on its own after composing, on a letter of a script that composes its
        // marks, was never written there: ANSEL read from another set puts marks on any letter.
        if (mark && u_charType(static_cast<UChar32>(c)) == U_NON_SPACING_MARK && afterComposingLetter_)
            return false;
        if (!takeScript(c))
            return false;
        if (letter) {
            takeCase(c);
            afterComposingLetter_ = ComposesItsMarks(c);
        }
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
        // Characters common to all scripts or inheriting one (most marks) pass without fixing or
        // testing the script.
        if (U_FAILURE(status) || script == USCRIPT_COMMON || script == USCRIPT_INHERITED)
            return true;
        // endRun never resets script_, so every run of one word must share the first script met: a
        // Latin run followed by a Cyrillic run rejects the word.
        if (script_ == USCRIPT_INVALID_CODE)
            script_ = script;
        // Every Latin letter counts, ASCII or not; "Èâàí" gives four Latin letters and no ASCII
        // one, so endRun rejects it.
        if (script == USCRIPT_LATIN) {
            ++latinLetters_;
            asciiInRun_ = asciiInRun_ || c < 0x80;
        }
        return script == script_;
    }

    void takeCase(char32_t c)
    {
        // Title case counts as a capital. "aB" rejects the run, while "Ab" and "AB" pass, because
        // afterSmall_ is set only by a lowercase letter.
        const bool upper = u_isupper(static_cast<UChar32>(c)) || u_istitle(static_cast<UChar32>(c));
        if (upper && afterSmall_)
            runReads_ = false;
        afterSmall_ = u_islower(static_cast<UChar32>(c));
    }

    static bool ComposesItsMarks(char32_t c)
    {
        UErrorCode status = U_ZERO_ERROR;
        const UScriptCode script = uscript_getScript(static_cast<UChar32>(c), &status);
        return U_SUCCESS(status) && (script == USCRIPT_LATIN || script == USCRIPT_GREEK || script == USCRIPT_CYRILLIC);
    }

    void endRun()
    {
        afterComposingLetter_ = false;
        // Three or more Latin letters with none from ASCII fail; two, as in a short word of
        // accented letters, still pass.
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
    bool afterComposingLetter_ = false;
    // Once false it stays false for the rest of the word, even across runs.
    bool runReads_ = true;
};

// The word composed (NFC), so that a letter written with its marks apart reads as one letter; a
// byte sequence that is not UTF-8 becomes U+FFFD.
std::u16string Composed(std::string_view word)
{
    UErrorCode status = U_ZERO_ERROR;
    // One UTF-16 unit per UTF-8 byte is enough, since no character takes more units than bytes.
    std::u16string units(word.size() + 1, u'\0');
    int32_t length = 0;
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(units.data()), static_cast<int32_t>(units.size()), &length, word.data(),
                         static_cast<int32_t>(word.size()), 0xFFFD, nullptr, &status);
    // A failure gives a lone U+FFFD, which take rejects, so the word counts as unreadable.
    if (U_FAILURE(status))
        return u"\uFFFD";
    units.resize(static_cast<std::size_t>(length));
    const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
    if (U_FAILURE(status))
        return units;
    // When the composed form does not fit in one unit more than the input, or normalizing fails,
    // the uncomposed units are used instead.
    std::u16string composed(units.size() + 1, u'\0');
    const int32_t composedLength =
        unorm2_normalize(nfc, reinterpret_cast<const UChar*>(units.data()), static_cast<int32_t>(units.size()),
                         reinterpret_cast<UChar*>(composed.data()), static_cast<int32_t>(composed.size()), &status);
    if (U_FAILURE(status))
        return units;
    composed.resize(static_cast<std::size_t>(composedLength));
    return composed;
}

}  // namespace

TWordsReading ReadWordsOfOneScript(std::string_view utf8)
{
    TWordsReading reading;
    for (std::size_t position = 0; position < utf8.size();) {
        const std::size_t start = utf8.find_first_not_of(' ', position);
        if (start == std::string_view::npos)
            break;
        // Only U+0020 separates words; runs of spaces are skipped, and npos after the last word is
        // clamped to the end.
        const std::size_t end = std::min(utf8.find(' ', start), utf8.size());
        const std::string_view word = utf8.substr(start, end - start);
        position = end;
        // Pure ASCII words are neither counted nor checked, so words counts only those holding a
        // byte of 0x80 or above.
        if (std::all_of(word.begin(), word.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            continue;
        ++reading.words;
        const std::u16string composed = Composed(word);
        WordCheck check;
        bool reads = true;
        for (int32_t i = 0; reads && i < static_cast<int32_t>(composed.size());) {
            UChar32 c = 0;
            // U16_NEXT joins surrogate pairs; an unpaired surrogate comes out as itself, and take
            // rejects it by its category.
            U16_NEXT(composed.data(), i, static_cast<int32_t>(composed.size()), c);
            reads = check.take(static_cast<char32_t>(c));
        }
        // reads() must run even when every character was taken, to apply the Latin rule to the
        // word's last run.
        if (!reads || !check.reads())
            ++reading.unreadable;
    }
    return reading;
}

}  // namespace orvane::text
