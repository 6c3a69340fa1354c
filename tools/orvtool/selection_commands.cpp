// orvtool select: one group selection of the marker editor (a person's families, ancestors or
// descendants, or a surname) applied to an imported genealogy, printing whom it marks.
#include "command.h"
#include "number_arguments.h"
#include "genealogy_files.h"

#include "atlas/core/selection/family_choices.h"
#include "atlas/core/selection/relative_walks.h"
#include "atlas/core/selection/selection_rules.h"
#include "atlas/core/selection/surname_matches.h"
#include "genealogy/gen_database.h"

#include <optional>
#include <ostream>
#include <string>

namespace orvtool {
namespace {

using namespace orvane::genealogy;
using namespace orvane::atlas;

// Two forms: a person with one of three group flags, or a surname with an optional looser match.
constexpr const char* kUsage =
    "usage: orvtool select FILE --person ID --family|--ancestors|--descendants [--generations N] [--no-spouses] "
    "[--siblings]\n"
    "       orvtool select FILE --surname TEXT [--similar]\n";

// Collects the parsed flags. The group stays empty until a group flag is seen. The person is
// optional because the surname group needs none. The generations start at kAllGenerations unless
// --generations is given.
struct Request {
    std::string file;
    std::string group;  // "family", "ancestors", "descendants" or "surname"
    std::optional<int> person;
    int generations = kAllGenerations;
    bool spouses = true;
    bool siblings = false;
    std::string surname;
    bool similar = false;
};

// Walks the arguments once, and a flag that takes a value consumes the next argument through ++i.
// A value flag given last has no value, so it falls through to the final branch and fails. The
// first bare argument becomes the file, and a second one fails. Group flags overwrite each other,
// so "--family --surname X" ends as the surname group.
std::optional<Request> parse(const std::vector<std::string>& args)
{
    Request request;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--family" || arg == "--ancestors" || arg == "--descendants") {
            request.group = arg.substr(2);
        } else if (arg == "--person" && hasValue) {
            request.person = ParseNumber<int>(args[++i]);
            if (!request.person)
                return std::nullopt;
        } else if (arg == "--generations" && hasValue) {
            const auto generations = ParseNumber<int>(args[++i]);
            // A count below 1 rejects the whole command line; for example, "--generations 0"
            // returns nullopt.
            if (!generations || *generations < 1)
                return std::nullopt;
            request.generations = *generations;
        } else if (arg == "--no-spouses") {
            request.spouses = false;
        } else if (arg == "--siblings") {
            request.siblings = true;
        } else if (arg == "--surname" && hasValue) {
            request.group = "surname";
            request.surname = args[++i];
        } else if (arg == "--similar") {
            request.similar = true;
        } else if (request.file.empty() && !arg.starts_with("--")) {
            request.file = arg;
        } else {
            return std::nullopt;
        }
    }
    // A file and a group are required, and every group except surname also needs --person. With
    // --surname, any --person given is parsed but ignored.
    if (request.file.empty() || request.group.empty() || (request.group != "surname" && !request.person))
        return std::nullopt;
    return request;
}

int select(const Invocation& call)
{
    const auto request = parse(call.args);
    if (!request) {
        call.err << kUsage;
        return 2;
    }
    const auto database = ImportGenealogyFile(request->file, "select", call.err);
    if (!database)
        return 1;
    // Tags are cleared first so the count below reflects only this selection.
    database->ClearTags();
    if (request->group == "surname") {
        const TSurnameMatches matches = TSurnameMatcher(database->Surnames).Match(request->surname);
        // With --similar, the near matches get their SelectionTag set directly before MarkSurnames
        // runs on the match set.
        if (request->similar)
            for (TGenSurname* surname : matches.Similar)
                surname->SelectionTag = true;
        MarkSurnames(matches, true);
    } else {
        TGenIndiv* person = database->Individuals.FindByID(*request->person);
        if (!person) {
            call.err << "orvtool select: no person with the ID " << *request->person << "\n";
            return 1;
        }
        // The family group marks every family FamilyChoices returns for the person. Only the
        // ancestor walk takes the siblings option.
        if (request->group == "family")
            for (const TFamilyChoice& choice : FamilyChoices(*person))
                MarkFamily(*choice.Family, true);
        else if (request->group == "ancestors")
            MarkAncestors(person, {request->generations, request->spouses, request->siblings}, true);
        else
            MarkDescendants(person, {request->generations, request->spouses}, true);
    }
    // In the order of the import, as the editor stores a selection.
    database->Individuals.SortByID();
    // Collected after the sort, so the lines come out in ID order, followed by the total.
    const auto marked = TaggedItems(database->Individuals);
    for (const TGenIndiv* person : marked)
        call.out << person->ID << "\t" << FamilyMemberName(*person) << "\n";
    call.out << marked.size() << " marked\n";
    return 0;
}

const CommandRegistration selectCommand{
    {"select",
     "FILE --person ID --family|--ancestors|--descendants [--generations N] [--no-spouses] [--siblings] | FILE "
     "--surname TEXT [--similar]",
     "imports a genealogy, applies one group selection of the marker editor and prints the people it marks",
     select}};

}  // namespace
}  // namespace orvtool
