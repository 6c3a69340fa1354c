#include "places/tests/place_db_fixture.h"

#include <cctype>
#include <stdexcept>
#include <string>

namespace orvane::places::testing {

std::vector<std::byte> bytesFromHex(std::string_view hex)
{
    std::vector<std::byte> bytes;
    std::string pair;
    for (const char c : hex) {
        if (std::isspace(static_cast<unsigned char>(c)))
            continue;
        pair += c;
        if (pair.size() == 2) {
            bytes.push_back(static_cast<std::byte>(std::stoul(pair, nullptr, 16)));
            pair.clear();
        }
    }
    if (!pair.empty())
        throw std::invalid_argument("odd number of hex digits");
    return bytes;
}

std::vector<std::byte> handWrittenGazetteer()
{
    return bytesFromHex(
        // header: first byte, version 1, date 20260924, 3 places, word index at 145,
        // word data at 109, phonetic index and data at 161, reserved, coordinate index at 165,
        // place data at 38
        "00 01 3c 28 35 01 03 00 00 00 91 00 00 00 6d 00 00 00 a1 00 00 00 a1 00 00 00"
        "00 00 00 00 a5 00 00 00 26 00 00 00"
        // place data: offset 0 is a pad byte
        "00"
        // offset 1: Illinois, 40.0 -89.0, kind 2, no parent, no links
        "00 84 d7 17 80 ad f3 ca 02 08 49 6c 6c 69 6e 6f 69 73 00 00 00"
        // offset 22: Sangamon, 39.75 -89.65, kind 3, parent delta 21, first link 41 02 = 129
        "60 5e b1 17 e0 7e 90 ca 03 08 53 61 6e 67 61 6d 6f 6e 15 41 02 00"
        // offset 44: Springfield, 39.8 -89.65, kind 4, parent delta 22,
        // second link ff ff ff ff = 1,073,741,823
        "80 ff b8 17 e0 7e 90 ca 04 0b 53 70 72 69 6e 67 66 69 65 6c 64 16 00 ff ff ff ff"
        // word data at 109: ILLINOIS {1}, SANGAMON {22}, SPRINGFIELD {44}
        "08 49 4c 4c 49 4e 4f 49 53 01 01"
        "08 53 41 4e 47 41 4d 4f 4e 01 16"
        "0b 53 50 52 49 4e 47 46 49 45 4c 44 01 2c"
        // word index at 145: three entries at 0, 11, 22
        "03 00 00 00 00 00 00 00 0b 00 00 00 16 00 00 00"
        // phonetic index at 161: no entries
        "00 00 00 00"
        // coordinate index at 165: by longitude, then offset
        "16 00 00 00 2c 00 00 00 01 00 00 00");
}

}  // namespace orvane::places::testing
