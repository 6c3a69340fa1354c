#pragma once

// The engine's diagnostic log. The log manager hands each message to the sinks that take it; the
// program registers no sink of its own, so by default the log has no output.

#include <bitset>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::engine {

enum TGLogLevel : int { llDebug = 0, llTrace = 1, llError = 2 };

// Bits of TGLogSink::Options.
enum TGLogOption : std::uint8_t {
    loDate = 1,
    loTime = 2,
    loMilliseconds = 4,
    loLevelName = 8,
    loCategory = 16,
};

inline constexpr int LogCategoryCount = 8;

// A destination of log lines. A sink adds itself to the log manager on construction and
// removes itself on destruction, so the manager never holds a sink that is gone.
class TGLogSink {
public:
    TGLogSink();
    virtual ~TGLogSink();
    TGLogSink(const TGLogSink&) = delete;
    TGLogSink& operator=(const TGLogSink&) = delete;

    virtual void WriteLine(const std::string& text) = 0;

    std::uint8_t Enabled = 1;  // 0 takes nothing
    std::uint8_t Options = 0;  // TGLogOption bits
    std::bitset<LogCategoryCount> TraceCategories;
    std::bitset<LogCategoryCount> DebugCategories;
};

// The local time of a log line, split as the line writes it.
struct TGLogTime {
    std::tm local{};
    int milliseconds = 0;
};

class TGLogManager {
public:
    // For every enabled sink that takes the level and category, writes the line. Always true.
    bool Log(int level, int category, std::string_view text);
    bool LogError(std::string_view text) { return Log(llError, 0, text); }

    void AddSink(TGLogSink& sink);
    void RemoveSink(TGLogSink& sink);

    // The line a sink would get for a message at the given time, or nothing when the sink does
    // not take the level and category.
    static bool FormatLine(const TGLogSink& sink, int level, int category, std::string_view text,
                           const TGLogTime& time, std::string& line);

private:
    std::vector<TGLogSink*> sinks_;
};

// The process's one log manager, created on first use.
TGLogManager& LogManager();

inline bool Log(int level, int category, std::string_view text) { return LogManager().Log(level, category, text); }
inline bool LogError(std::string_view text) { return LogManager().LogError(text); }

// Logs the error being handled, after `context`, for a catch block that deliberately goes on
// without it. Call it only inside a catch block.
void LogCaughtError(std::string_view context);

}  // namespace orvane::engine
