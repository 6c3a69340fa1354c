/*
 * Tests the reference-counted interface objects and the log manager. SampleObject takes references
 * to itself while it is being constructed, so the interface tests check that MakeInterfaced keeps
 * it alive through that, that QueryInterface finds only implemented interfaces, and that a
 * directly owned object ignores references. The log tests register a RecordingSink that only
 * collects lines, then check which levels and categories reach it, how a line is laid out, and
 * that a destroyed sink leaves the manager.
 */
#include "engine/core/base/interfaced.h"
#include "engine/core/base/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane::engine {
namespace {

class IGSample : public virtual IGInterface {
public:
    virtual int Value() const = 0;

protected:
    ~IGSample() = default;
};

class IGOther : public virtual IGInterface {
protected:
    ~IGOther() = default;
};

// An object that hands itself out as an interface while it is being constructed.
class SampleObject : public TGInterfacedPersistent, public IGSample {
public:
    explicit SampleObject(bool* destroyed, TGRef<IGSample>* handOut = nullptr) : destroyed_(destroyed)
    {
        if (handOut)
            *handOut = TGRef<IGSample>(this);
        // The count from this reference must not free the half-built object; the test at 143
        // relies on construction holding it until MakeInterfaced returns.
        TGRef<IGSample> temporary(this);  // taken and dropped inside the constructor
    }
    ~SampleObject() override { *destroyed_ = true; }

    std::string_view ClassName() const override { return "TGSampleObject"; }
    int Value() const override { return 7; }

private:
    bool* destroyed_;
};

class RecordingSink : public TGLogSink {
public:
    void WriteLine(const std::string& text) override { lines.push_back(text); }
    std::vector<std::string> lines;
};

TEST(Interfaced, ConstructionHoldsTheObjectUntilItIsHandedOut)
{
    bool destroyed = false;
    TGRef<IGSample> sample;
    {
        TGRef<SampleObject> object = MakeInterfaced<SampleObject>(&destroyed, &sample);
        EXPECT_FALSE(destroyed);
        // Two: `object` and the handed-out `sample`; the constructor's temporary is already
        // released.
        EXPECT_EQ(object->RefCount(), 2);
    }
    // Once `object` is gone, `sample` alone keeps the object alive until its reset at 149.
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(sample->Value(), 7);
    sample.reset();
    EXPECT_TRUE(destroyed);
}

TEST(Interfaced, QueryInterfaceFindsOnlyWhatTheClassImplements)
{
    bool destroyed = false;
    {
        TGRef<SampleObject> object = MakeInterfaced<SampleObject>(&destroyed);
        EXPECT_EQ(object->RefCount(), 1);
        const TGRef<IGSample> sample = QueryInterface<IGSample>(object);
        ASSERT_TRUE(sample);
        EXPECT_EQ(object->RefCount(), 2);
        EXPECT_FALSE(QueryInterface<IGOther>(sample));
        const TGRef<TGInterfacedPersistent> base = object;  // a class reference converts to its bases
        EXPECT_EQ(base->ClassName(), "TGSampleObject");
    }
    EXPECT_TRUE(destroyed);
}

TEST(Interfaced, AnObjectOwnedDirectlyIsNotFreedByReferences)
{
    bool destroyed = false;
    {
        SampleObject object(&destroyed);
        { TGRef<IGSample> borrowed(&object); }
        EXPECT_FALSE(destroyed);
    }
    EXPECT_TRUE(destroyed);
}

TEST(Interfaced, DestroyingAnObjectThatIsStillReferencedIsReported)
{
    const auto destroyWhileReferenced = [] {
        bool destroyed = false;
        auto* object = new SampleObject(&destroyed);
        object->AddRef();
        // The count is still one from the AddRef, so this delete is reported.
        delete object;
    };
#ifdef NDEBUG
    // In release builds the report goes through the log as one line; in debug builds the process
    // dies with the message.
    RecordingSink sink;
    destroyWhileReferenced();
    ASSERT_EQ(sink.lines.size(), 1u);
    EXPECT_EQ(sink.lines[0], "TGInterfacedPersistent: Invalid Pointer");
#else
    EXPECT_DEATH(destroyWhileReferenced(), "destroyed while references to it are held");
#endif
}

TEST(Interfaced, NoRefCountObjectsIgnoreReferences)
{
    struct Owned : TGNoRefCountObject {};
    Owned owned;
    // Such objects return -1 from both calls, and the reference at 204 never frees the stack
    // object.
    EXPECT_EQ(owned.AddRef(), -1);
    EXPECT_EQ(owned.Release(), -1);
    { TGRef<TGNoRefCountObject> reference(&owned); }
}

TEST(Log, SinksTakeTheLevelsAndCategoriesTheyAskFor)
{
    RecordingSink sink;
    sink.Options = loLevelName | loCategory;
    sink.TraceCategories.set(3);
    Log(llTrace, 3, "traced");
    Log(llTrace, 4, "not traced");
    Log(llTrace, 8, "outside the categories");
    Log(llDebug, 3, "debug is another set");
    Log(llError, 8, "error");
    LogError("plain");
    Log(7, 0, "unknown level");
    // Only trace category 3 is set and debug has its own empty set, so of the trace and debug
    // calls only the first passes; errors pass whatever their category, and level 7 is dropped.
    // The bracket shows categories counted from one (3 prints as [4]), while category 8, beyond
    // the set, prints as [0].
    EXPECT_EQ(sink.lines, (std::vector<std::string>{"Trace[4] traced", "Error[0] error", "Error[1] plain"}));

    sink.Enabled = 0;
    LogError("off");
    EXPECT_EQ(sink.lines.size(), 3u);
    // A disabled sink writes nothing, yet Log still reports success.
    EXPECT_TRUE(LogManager().Log(llError, 0, "always true"));
}

TEST(Log, LineStartsWithTheChosenTimeFields)
{
    RecordingSink sink;
    // Disabled so nothing is written; FormatLine still formats for this sink, as the true results
    // show.
    sink.Enabled = 0;
    TGLogTime time;
    // struct tm counts years from 1900 and months from zero, so 126 and 11 give 2026-12.
    time.local.tm_year = 126;
    time.local.tm_mon = 11;
    time.local.tm_mday = 12;
    time.local.tm_hour = 9;
    time.local.tm_min = 5;
    time.local.tm_sec = 7;
    time.milliseconds = 42;
    struct Case {
        std::uint8_t options;
        const char* expected;
    };
    const Case cases[] = {
        {0, "text"},
        {loDate, "2026-12-12   text"},
        {loTime, "09:05:07  text"},
        {loDate | loTime | loMilliseconds, "2026-12-12 09:05:07.042  text"},
        {loMilliseconds | loLevelName, ".042  Errortext"},
        {loDate | loTime | loLevelName | loCategory, "2026-12-12 09:05:07  Error[1] text"},
    };
    std::string line;
    for (const auto& c : cases) {
        sink.Options = c.options;
        ASSERT_TRUE(TGLogManager::FormatLine(sink, llError, 0, "text", time, line));
        EXPECT_EQ(line, c.expected);
    }
    // The sink does not take debug lines, so no line is formatted.
    EXPECT_FALSE(TGLogManager::FormatLine(sink, llDebug, 0, "text", time, line));
}

TEST(Log, ASinkLeavesTheManagerWhenDestroyed)
{
    auto sink = std::make_unique<RecordingSink>();
    sink.reset();
    // After the sink is destroyed the manager no longer writes to it, and LogError still returns
    // true.
    EXPECT_TRUE(LogError("no sink left to write to"));
}

}  // namespace
}  // namespace orvane::engine
