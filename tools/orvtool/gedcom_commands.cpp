// GEDCOM commands: a synthetic file for benchmarks and tests.
#include <charconv>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "command.h"
#include "genealogy/gedcom_synthetic.h"

namespace {

template <typename Number>
std::optional<Number> ParseNumber(std::string_view text)
{
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

int GenerateGedcom(const orvtool::Invocation& call)
{
    orvane::genealogy::TSyntheticGedcomOptions options;
    std::string outPath;
    for (std::size_t i = 0; i < call.args.size(); ++i) {
        const std::string& option = call.args[i];
        if (i + 1 >= call.args.size()) {
            call.err << "gedcom-gen: " << option << " needs a value\n";
            return 2;
        }
        const std::string& value = call.args[++i];
        if (option == "--people") {
            const auto people = ParseNumber<std::int32_t>(value);
            if (!people || *people < 0) {
                call.err << "gedcom-gen: --people needs a count, not '" << value << "'\n";
                return 2;
            }
            options.people = *people;
        } else if (option == "--seed") {
            const auto seed = ParseNumber<std::uint64_t>(value);
            if (!seed) {
                call.err << "gedcom-gen: --seed needs a number, not '" << value << "'\n";
                return 2;
            }
            options.seed = *seed;
        } else if (option == "--out") {
            outPath = value;
        } else {
            call.err << "gedcom-gen: unknown option " << option << "\n";
            return 2;
        }
    }
    if (outPath.empty()) {
        call.err << "gedcom-gen: --out FILE is required\n";
        return 2;
    }
    std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
    if (!out) {
        call.err << "gedcom-gen: cannot write " << outPath << "\n";
        return 1;
    }
    const auto counts = orvane::genealogy::WriteSyntheticGedcom(out, options);
    out.close();
    if (!out) {
        call.err << "gedcom-gen: writing " << outPath << " failed\n";
        return 1;
    }
    call.out << "individuals " << counts.individuals << "\nfamilies " << counts.families << "\n";
    return 0;
}

const orvtool::CommandRegistration gedcomGen{
    {"gedcom-gen", "--people N --seed S --out FILE",
     "writes a deterministic synthetic GEDCOM file (for benchmarks and tests)", GenerateGedcom}};

}  // namespace
