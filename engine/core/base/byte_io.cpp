/*
 * Every typed write of ByteWriter ends in this raw append.
 */
#include "engine/core/base/byte_io.h"

namespace orvane::engine {

void ByteWriter::writeBytes(std::span<const std::byte> bytes)
{
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

}  // namespace orvane::engine
