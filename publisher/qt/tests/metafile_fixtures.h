#pragma once

// Small EMF and WMF files built from the formats' record tables: a red filled rectangle on a
// 100 x 100 unit canvas (plus, for the WMF, a placeable header that gives its size in inches).

#include <cstdint>
#include <vector>

namespace orvane::publisher::testing {

class ByteWriter {
public:
    void U16(std::uint16_t v) { bytes_.insert(bytes_.end(), {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)}); }
    void U32(std::uint32_t v)
    {
        U16(static_cast<std::uint16_t>(v));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    void I16(int v) { U16(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))); }
    void I32(int v) { U32(static_cast<std::uint32_t>(v)); }
    std::vector<std::uint8_t>& Bytes() { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

inline constexpr std::uint32_t kFixtureColor = 0x000000FF;  // red, 0x00BBGGRR

inline std::vector<std::uint8_t> RedRectangleWmf()
{
    ByteWriter w;
    // Placeable header: key, handle, bounding box, units per inch, reserved, checksum.
    const std::uint16_t placeable[10] = {0xCDD7, 0x9AC6, 0, 0, 0, 100, 100, 100, 0, 0};
    std::uint16_t checksum = 0;
    for (std::uint16_t word : placeable) {
        w.U16(word);
        checksum ^= word;
    }
    w.U16(checksum);
    const std::uint32_t recordWords = 5 + 5 + 7 + 4 + 7 + 3;
    w.U16(1);   // memory metafile
    w.U16(9);   // header words
    w.U16(0x0300);
    w.U32(9 + recordWords);
    w.U16(1);   // objects
    w.U32(7);   // largest record
    w.U16(0);
    w.U32(5); w.U16(0x020B); w.I16(0); w.I16(0);        // SETWINDOWORG y, x
    w.U32(5); w.U16(0x020C); w.I16(100); w.I16(100);    // SETWINDOWEXT y, x
    w.U32(7); w.U16(0x02FC); w.U16(0); w.U32(kFixtureColor); w.U16(0);  // CREATEBRUSHINDIRECT
    w.U32(4); w.U16(0x012D); w.U16(0);                  // SELECTOBJECT
    w.U32(7); w.U16(0x041B); w.I16(90); w.I16(90); w.I16(10); w.I16(10);  // RECTANGLE b, r, t, l
    w.U32(3); w.U16(0x0000);                            // EOF
    return w.Bytes();
}

inline std::vector<std::uint8_t> RedRectangleEmf()
{
    ByteWriter w;
    const int records = 5;
    const std::uint32_t total = 88 + 24 + 12 + 24 + 20;
    w.U32(1); w.U32(88);                                 // EMR_HEADER
    w.I32(0); w.I32(0); w.I32(99); w.I32(99);            // bounds, device units
    w.I32(0); w.I32(0); w.I32(2645); w.I32(2645);        // frame, 0.01 mm
    w.U32(0x464D4520); w.U32(0x10000); w.U32(total); w.U32(records);
    w.U16(2); w.U16(0); w.U32(0); w.U32(0); w.U32(0);    // handles, reserved, description, palette
    w.I32(1024); w.I32(768); w.I32(271); w.I32(203);     // device pixels and millimetres
    w.U32(39); w.U32(24); w.U32(1); w.U32(0); w.U32(kFixtureColor); w.U32(0);  // CREATEBRUSHINDIRECT
    w.U32(37); w.U32(12); w.U32(1);                      // SELECTOBJECT
    w.U32(43); w.U32(24); w.I32(10); w.I32(10); w.I32(90); w.I32(90);  // RECTANGLE
    w.U32(14); w.U32(20); w.U32(0); w.U32(16); w.U32(20);  // EOF
    return w.Bytes();
}

// A damaged WMF found by fuzzing: reading it makes the WMF library ask for 3.6 GB.
inline std::vector<std::uint8_t> HungryWmf()
{
    return {
        0xd7, 0xcd, 0xc6, 0x9a, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x64, 0x00,
  0x64, 0x00, 0x64, 0x00, 0x00, 0x00, 0x00, 0x00, 0x75, 0x57, 0x01, 0x00,
  0x09, 0x00, 0x00, 0x03, 0x28, 0x00, 0x00, 0x00, 0x01, 0x6f, 0x74, 0x76,
  0x61, 0x6c, 0x69, 0x64, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05,
  0x00, 0x00, 0x00, 0x0b, 0x02, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00,
  0x00, 0x0c, 0x02, 0x64, 0x00, 0x64, 0x00, 0x07, 0x00, 0x00, 0x00, 0xfc,
  0x02, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00,
  0x00, 0x2d, 0x01, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x1b, 0x04, 0x5a,
  0x00, 0x5a, 0x00, 0x0a, 0x00, 0x0a, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00,
  0x00
    };
}

}  // namespace orvane::publisher::testing
