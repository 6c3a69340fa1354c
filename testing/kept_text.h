#pragma once

// For tests that compare what the code makes with a text kept beside them: the whole kept file,
// and the first line where two texts part, for a message that points at the change.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace orvane::kept_text {

inline std::string ReadWhole(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string FirstDifference(const std::string& expected, const std::string& actual)
{
    std::istringstream a(expected);
    std::istringstream b(actual);
    std::string lineA;
    std::string lineB;
    for (int number = 1;; ++number) {
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreB = static_cast<bool>(std::getline(b, lineB));
        if (!moreA && !moreB)
            return "no line differs";
        if (!moreA || !moreB || lineA != lineB)
            return "line " + std::to_string(number) + ": expected \"" + (moreA ? lineA : "(end)") + "\", got \"" +
                   (moreB ? lineB : "(end)") + "\"";
    }
}

}  // namespace orvane::kept_text
