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

}  // namespace orvane::genealogy::testing_support
