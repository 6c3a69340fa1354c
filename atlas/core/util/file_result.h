#pragma once

// TFileResult: how reading or writing one of the program's own files went. The files' classes
// hold no windows, so a failure comes back as the text of the error box for the window that
// asked to show.

#include <string>
#include <utility>

namespace orvane::atlas {

struct TFileResult {
    bool Ok = true;
    // The text of the error box to show when the file could not be read or written.
    std::string Error;
    // Read, but not all as it stood (values read as their defaults): the text of a warning box.
    std::string Warning;

    static TFileResult Failed(std::string error) { return {false, std::move(error), {}}; }
    explicit operator bool() const { return Ok; }
};

}  // namespace orvane::atlas
