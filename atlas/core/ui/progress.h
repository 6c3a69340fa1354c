#pragma once

// How long work in the core (opening and saving an atlas, publishing, large marker sets,
// geocoding) tells the user how far it has come, without knowing about windows. The progress
// window (atlas/qt's TfrmProgress) implements it and shows every call at once; NullProgress
// ignores everything, for tools and tests that do not watch.

#include <string_view>

namespace orvane::atlas {

class ProgressReporter {
public:
    virtual ~ProgressReporter() = default;
    // The caption of the whole piece of work.
    virtual void SetTitle(std::string_view title) = 0;
    // What is being done now.
    virtual void SetStatus(std::string_view status) = 0;
    // The number of steps the work takes in all (steps already made still count).
    virtual void SetMax(int max) = 0;
    // One step done.
    virtual void StepIt() = 0;
};

class NullProgress final : public ProgressReporter {
public:
    void SetTitle(std::string_view) override {}
    void SetStatus(std::string_view) override {}
    void SetMax(int) override {}
    void StepIt() override {}
};

}  // namespace orvane::atlas
