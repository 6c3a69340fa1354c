#pragma once

#include <stdexcept>
#include <string>

namespace orvane::engine {

// The engine's one error type. Its message names the operation, a colon and the problem,
// for example "TGBufferStream.Write: Buffer overflow".
class EGException : public std::runtime_error {
public:
    explicit EGException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace orvane::engine
