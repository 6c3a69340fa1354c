#pragma once

// Whether the words of a text read as words of one writing system each: what tells the
// character set a text was written in from the sets that turn the same bytes into other
// letters. Cyrillic bytes read in a Latin set give words of accented letters with no plain
// ASCII letter among them ("Èâàí"), Polish bytes read in windows-1252 put signs between letters
// ("Stanis³aw"), Greek bytes read in a Cyrillic set put capitals inside words ("Мбсяб"), and a
// set that does not fit leaves U+FFFD or control characters.

#include <cstddef>
#include <string_view>

namespace orvane::text {

struct TWordsReading {
    std::size_t words = 0;       // the words that hold a character beyond ASCII
    std::size_t unreadable = 0;  // those of them that do not read as a word
};

// Reads the blank-separated words of a UTF-8 text, each composed (NFC). A word that holds a
// character beyond ASCII reads when it holds no U+FFFD, control, unassigned or private
// character and no sign other than a dash, a quotation mark or a blank; when all its letters are
// of one script (marks and letters common to all scripts go with any); when no mark stands
// apart on a Latin, Greek or Cyrillic letter, on which every mark a language writes composes;
// when no capital follows a small letter within a run of letters; and when a run of three or
// more Latin letters holds at least one ASCII letter.
TWordsReading ReadWordsOfOneScript(std::string_view utf8);

}  // namespace orvane::text
