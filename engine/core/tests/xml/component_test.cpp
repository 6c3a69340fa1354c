/*
 * Tests building components from XML through the class registry. The element's Class attribute
 * picks a registered class, which must derive from the requested base, and the new object is then
 * loaded from that same element. If the class is absent, unregistered, of another kind, made only
 * as a counted reference, or throws from its constructor, CreateFromXML returns the default class
 * when one is given and null otherwise. Errors thrown while loading reach the caller. Saving
 * writes the class name as the first attribute so the element reads back, and the registry keeps
 * one class per case-insensitive name, checks kinds and lists classes in registration order.
 */
#include "engine/core/base/class_registry.h"
#include "engine/core/xml/component.h"
#include "engine/core/base/exception.h"

#include <gtest/gtest.h>

namespace orvane::engine {
namespace {

// A component kind with a default member, as object sources have in layers.
class SourceBase : public TGComponent {
public:
    using TGComponent::TGComponent;
    // Starts at 0, the same default used when saving, so an object that was never loaded reads 0.
    int value = 0;
    void LoadEnvironment(const TGXML_Element* element) override
    {
        TGComponent::LoadEnvironment(element);
        // Reads only when there is an element; an element without Value gives -1.
        if (element)
            value = element->GetIntegerAttribute("Value", -1);
    }
    void SaveEnvironment(TGXML_Element& element) const override
    {
        TGComponent::SaveEnvironment(element);
        element.SetIntegerAttribute("Value", value, 0);
    }
};

// Not registered in this file: it is made only as the default passed to CreateFromXML.
class MemorySource : public SourceBase {
public:
    using SourceBase::SourceBase;
    std::string_view ClassName() const override { return "TGTestMemorySource"; }
};

class FileSource : public SourceBase {
public:
    using SourceBase::SourceBase;
    std::string_view ClassName() const override { return "TGTestFileSource"; }
};

class FailingSource : public SourceBase {
public:
    // Throws from its constructor, so creating it by name must fall back to the default.
    explicit FailingSource(TGGlobeContext* globe) : SourceBase(globe) { throw EGException("FailingSource: cannot"); }
    std::string_view ClassName() const override { return "TGTestFailingSource"; }
};

class LoudSource : public SourceBase {
public:
    using SourceBase::SourceBase;
    std::string_view ClassName() const override { return "TGTestLoudSource"; }
    // Constructs normally but throws while loading, to show that load errors are not swallowed.
    void LoadEnvironment(const TGXML_Element*) override { throw EGException("LoudSource.LoadEnvironment: bad"); }
};

// Another kind of component: a file must not be able to put it where a source belongs.
class Renderer : public TGComponent {
public:
    using TGComponent::TGComponent;
    std::string_view ClassName() const override { return "TGTestRenderer"; }
};

// Registered but made only as a counted reference, so it must not be created as a source.
class SharedThing : public TGInterfacedPersistent {
public:
    std::string_view ClassName() const override { return "TGTestSharedThing"; }
};

class OtherSharedThing : public TGInterfacedPersistent {
public:
    std::string_view ClassName() const override { return "TGTestOtherSharedThing"; }
};

class ComponentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Registered once for the whole suite, because registering a name twice fails. The order
        // also matters for the registry listing test.
        RegisterEngineClass<FileSource>("TGTestFileSource", "Test File Source");
        RegisterEngineClass<FailingSource>("TGTestFailingSource", "Test Failing Source");
        RegisterEngineClass<LoudSource>("TGTestLoudSource", "Test Loud Source");
        RegisterEngineClass<Renderer>("TGTestRenderer", "Test Renderer");
        RegisterEngineClass<SharedThing>("TGTestSharedThing", "Test Shared Thing");
    }

    // withDefault chooses between MemorySource as the fallback and no fallback.
    static std::unique_ptr<SourceBase> create(const TGXML_Element* element, bool withDefault)
    {
        return TGComponent::CreateFromXML<SourceBase>(
            globe, element, withDefault ? TGComponent::DefaultTo<SourceBase, MemorySource>() : nullptr);
    }

    static TGXML_Element elementNaming(const char* className)
    {
        TGXML_Element element("ObjectSource");
        element.SetAttribute("Class", className);
        element.SetIntegerAttribute("Value", 5, 0);
        return element;
    }

    // A null globe: the tests only check that it is handed through to the component.
    static inline TGGlobeContext* const globe = nullptr;
};

TEST_F(ComponentTest, TheNamedClassIsCreatedAndLoaded)
{
    const auto element = elementNaming("tgtestfilesource");  // class names ignore case
    const auto source = create(&element, true);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->ClassName(), "TGTestFileSource");
    EXPECT_EQ(source->value, 5);
    EXPECT_EQ(source->Globe(), globe);
}

TEST_F(ComponentTest, WithoutAUsableClassTheDefaultOrNothingIsCreated)
{
    struct Case {
        const char* className;  // nullptr: no "Class" attribute
        const char* why;
    };
    const Case cases[] = {
        {nullptr, "no Class attribute"},
        {"TGNotRegistered", "a class that is not registered"},
        {"TGTestRenderer", "a registered class of another kind"},
        {"TGTestSharedThing", "a class made only as a counted reference"},
        {"TGTestFailingSource", "a constructor that throws"},
    };
    for (const auto& c : cases) {
        TGXML_Element element("ObjectSource");
        if (c.className)
            element.SetAttribute("Class", c.className);
        element.SetIntegerAttribute("Value", 9, 0);
        const auto fallback = create(&element, true);
        ASSERT_NE(fallback, nullptr) << c.why;
        EXPECT_EQ(fallback->ClassName(), "TGTestMemorySource") << c.why;
        EXPECT_EQ(fallback->value, 9) << c.why;
        // Without a default, the same element gives null.
        EXPECT_EQ(create(&element, false), nullptr) << c.why;
    }
    EXPECT_EQ(create(nullptr, false), nullptr);
    // A null element with a default still yields an object, left unloaded with value 0.
    const auto unloaded = create(nullptr, true);
    ASSERT_NE(unloaded, nullptr);
    EXPECT_EQ(unloaded->value, 0);
}

TEST_F(ComponentTest, ErrorsOfLoadingPropagate)
{
    const auto element = elementNaming("TGTestLoudSource");
    // Unlike a constructor failure, which falls back to the default, a throw from LoadEnvironment
    // reaches the caller.
    EXPECT_THROW(create(&element, true), EGException);
}

TEST_F(ComponentTest, SaveWritesTheClassNameFirst)
{
    FileSource source(globe);
    source.value = 3;
    TGXML_Element element("ObjectSource");
    source.SaveEnvironment(element);
    EXPECT_EQ(element.AttributeName(0), "Class");
    EXPECT_EQ(element.GetAttribute("Class"), "TGTestFileSource");
    const auto again = create(&element, false);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->value, 3);
}

TEST_F(ComponentTest, RegistryKeepsOneClassPerNameAndChecksKinds)
{
    // Names clash regardless of case, and a failed registration leaves the first class in place.
    EXPECT_FALSE(RegisterEngineClass<MemorySource>("TGTESTFILESOURCE", "Clash"));
    const TGEngineClass* file = FindEngineClass("TGTestFileSource");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->DisplayName(), "Test File Source");
    EXPECT_TRUE(file->InheritsFrom<TGComponent>());
    EXPECT_TRUE(file->InheritsFrom<SourceBase>());
    EXPECT_FALSE(file->InheritsFrom<Renderer>());
    EXPECT_EQ(FindEngineClassOf<Renderer>("TGTestFileSource"), nullptr);
    EXPECT_EQ(FindEngineClassOf<SourceBase>("TGTestFileSource"), file);

    const TGEngineClass* shared = FindEngineClass("TGTestSharedThing");
    ASSERT_NE(shared, nullptr);
    const TGRef<TGInterfacedPersistent> thing = shared->CreateShared<TGInterfacedPersistent>();
    ASSERT_TRUE(thing);
    EXPECT_EQ(thing->ClassName(), "TGTestSharedThing");
    EXPECT_EQ(thing->RefCount(), 1);
    // Asking for a type the class does not derive from gives an empty reference.
    EXPECT_FALSE(shared->CreateShared<OtherSharedThing>());
    EXPECT_EQ(file->CreateShared<TGInterfacedPersistent>(), nullptr);

    std::vector<std::string> names;
    for (const TGEngineClass* engineClass : EngineClassList())
        names.push_back(engineClass->ClassName());
    const auto at = std::find(names.begin(), names.end(), "TGTestFileSource");
    ASSERT_NE(at, names.end());
    // FailingSource was registered straight after FileSource in SetUpTestSuite.
    EXPECT_EQ(*(at + 1), "TGTestFailingSource");  // registration order
}

}  // namespace
}  // namespace orvane::engine
