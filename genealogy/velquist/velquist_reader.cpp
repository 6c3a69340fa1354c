/*
 * Runs the version 3 or version 4 Velquist reader, chosen by the file's extension, and passes that
 * reader's warnings and failure message on as its own. A registration made during static start-up
 * offers it under the name "Velquist".
 */
#include "genealogy/velquist/velquist_reader.h"

#include "genealogy/import_text.h"
#include "genealogy/reader_registry.h"
#include "genealogy/velquist/velquist3_reader.h"
#include "genealogy/velquist/velquist4_reader.h"

#include <filesystem>
#include <memory>

namespace orvane::genealogy {

bool TVelquistReader::Read(const std::string& fileName)
{
    std::unique_ptr<TGenReader> reader;
    // The extension is compared ignoring case, so "TREE.VQT" goes to the version 3 reader. Any
    // other extension, or none, goes to version 4.
    if (EqualsIgnoringCase(std::filesystem::path(fileName).extension().string(), ".vqt"))
        reader = std::make_unique<TVelquist3Reader>(Database);
    else
        reader = std::make_unique<TVelquist4Reader>(Database);
    const bool read = reader->Read(fileName);
    // The reader that did the work warned of what it lost: its warnings are this import's.
    for (const std::string& warning : reader->Warnings())
        Warn(warning);
    // Fail is called only when the read failed, so a successful read reports no error message.
    return read || Fail(reader->ErrorMessage());
}

void RegisterVelquistReader()
{
    // The function-local static runs the lambda only once, so repeated calls register the reader a
    // single time.
    static const bool registered = [] {
        RegisterGenReader("Velquist", "Velquist Files", "vqtc", "*.vqtc;*.vqt", GenReaderClass<TVelquistReader>());
        return true;
    }();
    (void)registered;
}

namespace {
const bool registeredAtStartUp = (RegisterVelquistReader(), true);
}  // namespace

}  // namespace orvane::genealogy
