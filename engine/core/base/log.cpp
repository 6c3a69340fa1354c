/*
 * Formats log messages and hands them to the registered sinks. Each sink adds itself to the single
 * manager when it is constructed and removes itself when it is destroyed. Log takes one time
 * reading per message, then for each enabled sink FormatLine asks levelName whether the sink takes
 * the level and category, and builds the line from the sink's option bits. Debug and trace
 * messages reach a sink only when its bit for that category is set, while errors reach every
 * enabled sink.
 */
#include "engine/core/base/log.h"

#include <exception>
#include <string>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>

namespace orvane::engine {
namespace {

// Returns the level's label when the sink takes the message, else null. A category outside 0..7 is
// refused for debug and trace but not for errors, and no sink takes an unknown level.
const char* levelName(const TGLogSink& sink, int level, int category)
{
    const bool knownCategory = category >= 0 && category < LogCategoryCount;
    switch (level) {
    case llDebug:
        return knownCategory && sink.DebugCategories.test(static_cast<std::size_t>(category)) ? "Debug" : nullptr;
    case llTrace:
        return knownCategory && sink.TraceCategories.test(static_cast<std::size_t>(category)) ? "Trace" : nullptr;
    case llError: return "Error";
    default: return nullptr;
    }
}

// Adds the date, time and milliseconds in that order, then two spaces; with loTime and
// loMilliseconds at 14:05:09 and 42 ms this gives "14:05:09.042  ".
std::string timeStamp(std::uint8_t options, const TGLogTime& time)
{
    std::array<char, 32> buffer{};
    std::string stamp;
    if (options & loDate) {
        std::strftime(buffer.data(), buffer.size(), "%Y-%m-%d ", &time.local);
        stamp += buffer.data();
    }
    if (options & loTime) {
        std::strftime(buffer.data(), buffer.size(), "%H:%M:%S", &time.local);
        stamp += buffer.data();
    }
    if (options & loMilliseconds) {
        // The clamp keeps the field at exactly three digits.
        std::snprintf(buffer.data(), buffer.size(), ".%03d", std::clamp(time.milliseconds, 0, 999));
        stamp += buffer.data();
    }
    return stamp + "  ";
}

TGLogTime now()
{
    const auto clock = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(clock);
    TGLogTime time;
    // localtime_r writes into the caller's struct instead of a shared static one.
    localtime_r(&seconds, &time.local);
    // The milliseconds come from the same clock reading as the seconds, so the stamp stays
    // consistent.
    time.milliseconds = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(clock.time_since_epoch()).count() % 1000);
    return time;
}

}  // namespace

TGLogSink::TGLogSink() { LogManager().AddSink(*this); }

TGLogSink::~TGLogSink() { LogManager().RemoveSink(*this); }

bool TGLogManager::FormatLine(const TGLogSink& sink, int level, int category, std::string_view text,
                              const TGLogTime& time, std::string& line)
{
    const char* name = levelName(sink, level, category);
    if (!name)
        return false;
    line.clear();
    if (sink.Options & (loDate | loTime | loMilliseconds))
        line += timeStamp(sink.Options, time);
    if (sink.Options & loLevelName)
        line += name;
    if (sink.Options & loCategory) {
        // Categories are shown counted from 1: category 0 prints "[1] ", and an out-of-range
        // category prints "[0] ".
        const int number = (category >= 0 && category < LogCategoryCount) ? category + 1 : 0;
        line.append(1, '[').append(std::to_string(number)).append("] ");
    }
    line += text;
    return true;
}

bool TGLogManager::Log(int level, int category, std::string_view text)
{
    // With no sinks, the clock is not even read.
    if (sinks_.empty())
        return true;
    const TGLogTime time = now();
    std::string line;
    // A sink may remove itself while writing; walk a copy.
    const std::vector<TGLogSink*> sinks = sinks_;
    for (TGLogSink* sink : sinks)
        if (sink->Enabled != 0 && FormatLine(*sink, level, category, text, time, line))
            sink->WriteLine(line);
    return true;
}

void TGLogManager::AddSink(TGLogSink& sink)
{
    // A sink added twice keeps one entry, so it never gets a line twice.
    if (std::find(sinks_.begin(), sinks_.end(), &sink) == sinks_.end())
        sinks_.push_back(&sink);
}

void TGLogManager::RemoveSink(TGLogSink& sink) { std::erase(sinks_, &sink); }

TGLogManager& LogManager()
{
    // A function-local static is created on the first call, with thread-safe initialisation, so
    // sinks built as static objects can still register.
    static TGLogManager manager;
    return manager;
}

void LogCaughtError(std::string_view context)
{
    try {
        // Rethrowing the active exception lets the handlers below catch it by type; outside a
        // catch block a bare throw calls std::terminate.
        throw;
    } catch (const std::exception& error) {
        LogError(std::string(context) + ": " + error.what());
    } catch (...) {
        LogError(std::string(context) + ": an error of unknown kind");
    }
}

}  // namespace orvane::engine
