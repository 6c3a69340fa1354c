// Sentences of events ("He was born in London"), from the templates that event types carry.
#include "genealogy/gen_items.h"
#include "genealogy/gen_text.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace orvane::genealogy {
namespace {

struct Pronouns {
    std::string name = "He/She";
    std::string verb = "was";
    std::string possessive = "his/her";
    std::string objective = "him/her";
};

void takeSex(Pronouns& pronouns, const TGenIndiv& person)
{
    if (person.Sex == TGenSex::Male) {
        pronouns.name = "He";
        pronouns.possessive = "his";
        pronouns.objective = "him";
    } else if (person.Sex == TGenSex::Female) {
        pronouns.name = "She";
        pronouns.possessive = "her";
        pronouns.objective = "her";
    }
}

std::string withArticle(std::string_view description)
{
    if (description.empty())
        return {};
    const char first = static_cast<char>(description.front() & ~0x20);
    const bool vowel = first == 'A' || first == 'E' || first == 'I' || first == 'O' || first == 'U';
    return (vowel ? "an " : "a ") + std::string(description);
}

// Descriptions introduced by a preposition ("[InDesc]" gives "in London"); nothing at all when
// there is no description, so that no dangling "in" is left behind.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kPrepositionFields{{
    {"[AtDesc]", "at "},
    {"[InDesc]", "in "},
    {"[OnDesc]", "on "},
    {"[FromDesc]", "from "},
    {"[ToDesc]", "to "},
}};

bool holds(std::string_view text, std::string_view field) { return text.find(field) != std::string_view::npos; }

// What replaces a field, or nothing when the field stays as it is.
class SentenceFields {
public:
    SentenceFields(std::string_view sentenceTemplate, const Pronouns& pronouns, std::string eventName,
                   std::string_view description)
        : pronouns_(pronouns), eventName_(std::move(eventName)), description_(description),
          usesDesc_(holds(sentenceTemplate, "[Desc]")), usesADesc_(holds(sentenceTemplate, "[ADesc]"))
    {
        for (const auto& [field, preposition] : kPrepositionFields)
            usesPreposition_ = usesPreposition_ || holds(sentenceTemplate, field);
    }

    std::optional<std::string> valueOf(std::string_view field) const
    {
        if (field == "[Event]")
            return eventName_;
        if (field == "[Name]")
            return pronouns_.name;
        if (field == "[WasWere]")
            return pronouns_.verb;
        if (field == "[HisHer]")
            return pronouns_.possessive;
        if (field == "[HimHer]")
            return pronouns_.objective;
        if (field == "[Desc]")
            return std::string(description_);
        if (field == "[ADesc]" && !usesDesc_)
            return withArticle(description_);
        for (const auto& [name, preposition] : kPrepositionFields)
            if (field == name)
                return description_.empty() ? std::string() : std::string(preposition) + std::string(description_);
        return std::nullopt;
    }

    // A template that shows the description nowhere gets it appended.
    bool appendsDescription() const
    {
        return !usesDesc_ && !usesADesc_ && !usesPreposition_ && !description_.empty();
    }

private:
    const Pronouns& pronouns_;
    std::string eventName_;
    std::string_view description_;
    bool usesDesc_;
    bool usesADesc_;
    bool usesPreposition_ = false;
};

// One pass over the template: values put in are never read again as fields, so a name or a
// description holding "[Name]" shows as it is.
std::string expand(std::string_view sentenceTemplate, const SentenceFields& fields)
{
    std::string sentence;
    std::size_t position = 0;
    while (position < sentenceTemplate.size()) {
        const auto open = sentenceTemplate.find('[', position);
        const auto close = open == std::string_view::npos ? open : sentenceTemplate.find(']', open);
        if (close == std::string_view::npos) {
            sentence.append(sentenceTemplate.substr(position));
            break;
        }
        sentence.append(sentenceTemplate.substr(position, open - position));
        // A "[" inside the brackets starts the field afresh ("[[Name]" keeps the first "[").
        const auto reopen = sentenceTemplate.rfind('[', close);
        sentence.append(sentenceTemplate.substr(open, reopen - open));
        const auto field = sentenceTemplate.substr(reopen, close - reopen + 1);
        if (const auto value = fields.valueOf(field))
            sentence.append(*value);
        else
            sentence.append(field);
        position = close + 1;
    }
    return sentence;
}

}  // namespace

std::string TGenEvent::GetSentence(const TGenNameProc& nameProc) const
{
    std::string sentenceTemplate = EventType ? EventType->Sentence : std::string(kDefaultSentence);

    const TGenIndiv* principal = OwnerIndiv();
    const TGenIndiv* second = nullptr;
    if (const TGenFamily* family = OwnerFamily()) {
        principal = family->Husband;
        second = family->Wife;
    }

    Pronouns pronouns;
    if (principal)
        takeSex(pronouns, *principal);
    if (second) {
        if (principal) {
            pronouns.name = "They";
            pronouns.verb = "were";
        } else {
            takeSex(pronouns, *second);
        }
    }

    if (nameProc)
        nameProc(principal, second, pronouns.name);
    else if (sentenceTemplate == kDefaultSentence)
        sentenceTemplate = "[Event]";

    const std::string_view description = TrimBlanks(Description);
    const SentenceFields fields(sentenceTemplate, pronouns, GetTypeName(), description);
    std::string sentence = expand(sentenceTemplate, fields);
    if (fields.appendsDescription())
        sentence += "; " + std::string(description);
    return sentence;
}

}  // namespace orvane::genealogy
