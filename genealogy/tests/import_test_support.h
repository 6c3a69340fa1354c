#pragma once

// Helpers for the importer tests: a scratch folder of their own, and an import that keeps the
// statuses it reported.

#include "genealogy/gen_database.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace orvane::genealogy::testing_support {

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder()
    {
        static int made = 0;
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() / ("orvane-" + std::string(test ? test->name() : "test") + "-" +
                                                          std::to_string(::getpid()) + "-" + std::to_string(++made));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A database filled by one import, with the statuses the import reported and its warnings.
struct Imported {
    TGenDatabase database;
    std::vector<std::string> statuses;
    bool ok = false;

    Imported(const std::string& fileName, TGenReaderClass readerClass, DateOrder order = DateOrder::DayMonth)
    {
        database.ImportDateOrder = order;
        database.OnStatus = [this](const TGenDatabase&, const std::string& status) { statuses.push_back(status); };
        ok = database.Open(fileName, std::move(readerClass));
    }

    const std::vector<std::string>& warnings() const { return database.ImportWarnings(); }
};

// The rule every reader keeps for a damaged file: the import either fails, or it holds as many
// people, families and events as the whole file, or it says in a warning what it lost.
inline void ExpectNoSilentLoss(const Imported& imported, const TGenDatabase& whole)
{
    if (!imported.ok)
        return;
    const TGenDatabase& read = imported.database;
    const bool lost = read.Individuals.GetCount() < whole.Individuals.GetCount() ||
                      read.Families.GetCount() < whole.Families.GetCount() ||
                      read.Events.GetCount() < whole.Events.GetCount();
    EXPECT_FALSE(lost && imported.warnings().empty())
        << "a silent import: " << read.Individuals.GetCount() << " of " << whole.Individuals.GetCount() << " people, "
        << read.Families.GetCount() << " of " << whole.Families.GetCount() << " families, "
        << read.Events.GetCount() << " of " << whole.Events.GetCount() << " events, rc 0 and no warning";
}

// The texts of the warnings, one a line, for a failure's message.
inline std::string WarningLines(const Imported& imported)
{
    std::string lines;
    for (const std::string& warning : imported.warnings())
        lines += warning + "\n";
    return lines;
}

}  // namespace orvane::genealogy::testing_support
