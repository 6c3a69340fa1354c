#pragma once

// The loading steps of a table importer: each shows its status, does its work, then moves the
// progress on by one, so that the progress ends at the number of steps.

#include "genealogy/gen_reader.h"

#include <functional>
#include <initializer_list>
#include <string>

namespace orvane::genealogy {

struct TImportStep {
    const char* Status;
    std::function<void()> Run;
};

// Runs the steps in order; the first one done sets the progress to `firstProgress`.
inline void RunImportSteps(const TGenReader& reader, std::initializer_list<TImportStep> steps, int firstProgress = 1)
{
    int progress = firstProgress;
    for (const TImportStep& step : steps) {
        reader.SetStatus(step.Status);
        step.Run();
        reader.SetProgress(progress++);
    }
}

}  // namespace orvane::genealogy
