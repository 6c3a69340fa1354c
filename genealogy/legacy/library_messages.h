#pragma once

// What libmdb writes to the standard error stream while it reads a file ("warning: page 42 from
// map doesn't match ...", "error: reading page 44 failed."), caught so that it reaches the user
// as a warning of the import rather than as lines of its own among the program's warnings.
//
// libmdb has no way to take its messages elsewhere, so the process's standard error goes to a
// temporary file while a capture lives; lines that other parts of the program write meanwhile are
// caught too and counted with them. Imports run one at a time, on one thread.

#include <cstdio>
#include <string>
#include <vector>

namespace orvane::genealogy {

class TLibraryMessages {
public:
    // Starts catching; when no temporary file can be made, nothing is caught.
    TLibraryMessages();
    // Gives the standard error stream back, also when Finish was not called.
    ~TLibraryMessages();
    TLibraryMessages(const TLibraryMessages&) = delete;
    TLibraryMessages& operator=(const TLibraryMessages&) = delete;

    // Gives the standard error stream back and returns the non-empty lines caught, at most
    // kMaxLines of them (the count of all is in Count()).
    std::vector<std::string> Finish();
    std::size_t Count() const { return count_; }

    static constexpr std::size_t kMaxLines = 100;

private:
    void restore();

    std::FILE* caught_ = nullptr;
    int savedDescriptor_ = -1;
    std::size_t count_ = 0;
};

// The warning of an import whose library reported problems: how many, and the first.
std::string LibraryMessagesWarning(const std::vector<std::string>& lines, std::size_t count);

}  // namespace orvane::genealogy
