/*
 * Points the process's standard error descriptor at a temporary file for the life of a
 * TLibraryMessages, then reads the caught text back as lines. The constructor saves the real
 * descriptor and points descriptor 2 at the file. restore puts the descriptor back once, whether
 * Finish or the destructor calls it first. LibraryMessagesWarning turns Finish's lines and Count
 * into one warning.
 */
#include "genealogy/legacy/library_messages.h"

#include "genealogy/import_warnings.h"

#include <unistd.h>

namespace orvane::genealogy {

TLibraryMessages::TLibraryMessages()
{
    // Flushing first sends text already buffered for stderr to the real stream, not into the file.
    std::fflush(stderr);
    caught_ = std::tmpfile();
    if (caught_ == nullptr)
        return;
    savedDescriptor_ = ::dup(STDERR_FILENO);
    if (savedDescriptor_ < 0 || ::dup2(::fileno(caught_), STDERR_FILENO) < 0) {
        // If saving or redirecting fails, the saved copy and the file are both dropped, so nothing
        // is caught and restore does nothing.
        if (savedDescriptor_ >= 0)
            ::close(savedDescriptor_);
        savedDescriptor_ = -1;
        std::fclose(caught_);
        caught_ = nullptr;
    }
}

TLibraryMessages::~TLibraryMessages()
{
    restore();
    if (caught_ != nullptr)
        std::fclose(caught_);
}

void TLibraryMessages::restore()
{
    if (savedDescriptor_ < 0)
        return;
    std::fflush(stderr);
    ::dup2(savedDescriptor_, STDERR_FILENO);
    ::close(savedDescriptor_);
    savedDescriptor_ = -1;
}

std::vector<std::string> TLibraryMessages::Finish()
{
    restore();
    std::vector<std::string> lines;
    if (caught_ == nullptr)
        return lines;
    std::rewind(caught_);
    std::string line;
    // Blank lines are neither kept nor counted. Counted lines past kMaxLines are not kept, and a
    // line longer than 1000 bytes is cut at 1000.
    const auto take = [&] {
        if (line.find_first_not_of(" \t\r") != std::string::npos) {
            ++count_;
            if (lines.size() < kMaxLines)
                lines.push_back(line);
        }
        line.clear();
    };
    for (int c; (c = std::fgetc(caught_)) != EOF;) {
        if (c == '\n')
            take();
        else if (line.size() < 1000)
            line += static_cast<char>(c);
    }
    // This takes a last line that has no closing newline.
    take();
    std::fclose(caught_);
    caught_ = nullptr;
    return lines;
}

std::string LibraryMessagesWarning(const std::vector<std::string>& lines, std::size_t count)
{
    std::string first = lines.empty() ? std::string() : lines.front();
    // Only the first line loses its prefix: "warning: page 42" becomes "page 42" in the message.
    for (const char* prefix : {"warning: ", "error: "})
        if (first.starts_with(prefix))
            first.erase(0, std::string(prefix).size());
    return "The reader of Access databases reported " + CountText(count) + (count == 1 ? " problem" : " problems") +
           " with the file, such as \"" + first + "\"; what it could read was imported";
}

}  // namespace orvane::genealogy
