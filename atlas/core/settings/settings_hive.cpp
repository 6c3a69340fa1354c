/*
 * Keeps the process-wide settings hive in one slot guarded by a mutex. The slot starts as an
 * in-memory hive; InstallProgramSettingsHive swaps it and returns the old one, which stays alive
 * for anything still holding it.
 */
#include "atlas/core/settings/settings_hive.h"

#include "atlas/core/settings/memory_settings_hive.h"

#include <mutex>

namespace orvane::atlas {

namespace {

std::mutex programHiveMutex;

std::shared_ptr<SettingsHive>& ProgramHiveSlot()
{
    // Created on first use; the language makes that initialisation happen once even across
    // threads.
    static std::shared_ptr<SettingsHive> hive = std::make_shared<MemorySettingsHive>();
    return hive;
}

}  // namespace

std::shared_ptr<SettingsHive> ProgramSettingsHive()
{
    const std::lock_guard lock(programHiveMutex);
    return ProgramHiveSlot();
}

std::shared_ptr<SettingsHive> InstallProgramSettingsHive(std::shared_ptr<SettingsHive> hive)
{
    // A null argument is replaced before the lock is taken, so the slot never holds null.
    if (!hive)
        hive = std::make_shared<MemorySettingsHive>();
    const std::lock_guard lock(programHiveMutex);
    std::shared_ptr<SettingsHive> previous = std::move(ProgramHiveSlot());
    ProgramHiveSlot() = std::move(hive);
    return previous;
}

}  // namespace orvane::atlas
