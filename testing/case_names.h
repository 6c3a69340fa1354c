#pragma once

// Names for the cases of parameterised tests: stable from run to run, so that `ctest -R` and
// `--rerun-failed` can follow a case, and readable in a listing.
//
//   INSTANTIATE_TEST_SUITE_P(Cases, MetaphoneKeys, testing::Values(...),
//                            orvane::case_names::Numbered([](const KeyCase& c) { return c.word; }));
//
// gives "Cases/MetaphoneKeys.MatchTheKeys/03_Aaron". The number keeps names unique when two cases
// read alike; the text says which case it is. A case struct with a `name` field of its own
// passes orvane::case_names::ByName() instead.

#include <iomanip>
#include <sstream>
#include <string>
#include <string_view>

namespace orvane::case_names {

// The ASCII letters and digits of `text`, each run of anything else written as one '_'; a
// leading or trailing run is dropped. "St. Louis" gives "St_Louis"; "-0.5" gives "0_5".
inline std::string Identifier(std::string_view text)
{
    std::string name;
    bool gap = false;
    for (const char c : text) {
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum) {
            gap = !name.empty();
            continue;
        }
        if (gap)
            name += '_';
        gap = false;
        name += c;
    }
    return name;
}

// A number as a name: "-90" gives "minus90", "11.25" gives "11_25".
inline std::string Number(double value)
{
    std::ostringstream text;
    text << std::setprecision(6) << value;
    const std::string printed = text.str();
    return (printed.starts_with('-') ? "minus" : "") + Identifier(printed);
}

// "<index>_<what describe(case) says>", the index two digits wide so that listings sort.
template <class Describe>
auto Numbered(Describe describe)
{
    return [describe](const auto& info) {
        std::ostringstream name;
        name << std::setw(2) << std::setfill('0') << info.index;
        const std::string text = Identifier(std::string(describe(info.param)));
        if (!text.empty())
            name << '_' << text;
        return name.str();
    };
}

// The case's own `name` field, which must already be a valid test name.
inline auto ByName()
{
    return [](const auto& info) { return std::string(info.param.name); };
}

}  // namespace orvane::case_names
