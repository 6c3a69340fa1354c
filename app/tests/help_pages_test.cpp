// The help pages beside the program: every help context the program's code names has its page,
// every link of every page leads to a page that is there, and the contents lead to them all.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = ORVANE_SOURCE_DIR;
const fs::path kHelp = kSource / "app" / "help";

std::string Read(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return text;
}

// Every four-digit number on a line of the program's code (tests left out) that speaks of a help
// context ("helpContext", "kHelpContext", "HelpContexts", "help context ..."), with where it stands.
std::map<int, std::string> ContextsNamedInTheCode()
{
    std::map<int, std::string> contexts;
    const std::regex number(R"((^|[^0-9A-Za-z_])([1-9][0-9]{3})([^0-9]|$))");
    for (const char* part : {"app", "atlas", "engine", "genealogy", "places", "publisher", "text", "tools"}) {
        for (const auto& entry : fs::recursive_directory_iterator(kSource / part)) {
            const fs::path& file = entry.path();
            if (!entry.is_regular_file() || (file.extension() != ".cpp" && file.extension() != ".h"))
                continue;
            const std::string relative = fs::relative(file, kSource).generic_string();
            if (relative.find("/tests/") != std::string::npos)
                continue;
            std::istringstream lines(Read(file));
            int lineNumber = 0;
            for (std::string line; std::getline(lines, line);) {
                ++lineNumber;
                const std::string lower = Lower(line);
                if (lower.find("helpcontext") == std::string::npos && lower.find("help context") == std::string::npos)
                    continue;
                for (auto match = std::sregex_iterator(line.begin(), line.end(), number); match != std::sregex_iterator();
                     ++match)
                    contexts.emplace(std::stoi((*match)[2]), relative + ":" + std::to_string(lineNumber));
            }
        }
    }
    return contexts;
}

// The targets of a page's links, as written.
std::vector<std::string> LinksOf(const std::string& page)
{
    std::vector<std::string> links;
    const std::regex href(R"re(href\s*=\s*"([^"]*)")re", std::regex::icase);
    for (auto match = std::sregex_iterator(page.begin(), page.end(), href); match != std::sregex_iterator(); ++match)
        links.push_back((*match)[1]);
    return links;
}

std::set<std::string> Pages()
{
    std::set<std::string> pages;
    for (const auto& entry : fs::directory_iterator(kHelp)) {
        if (entry.path().extension() == ".html")
            pages.insert(entry.path().filename().string());
    }
    return pages;
}

TEST(HelpPages, EveryContextTheCodeNamesHasItsPage)
{
    const std::map<int, std::string> contexts = ContextsNamedInTheCode();
    // The main window and its parts, the editors and the atlas options: the scan finds them.
    for (const int known : {1070, 1080, 1090, 1100, 1110, 1230, 1240, 1290, 1440, 1450, 1460, 1470, 1480, 1503})
        EXPECT_TRUE(contexts.count(known)) << known << " is no longer found in the code";
    for (const auto& [context, where] : contexts) {
        EXPECT_TRUE(fs::is_regular_file(kHelp / (std::to_string(context) + ".html")))
            << "help context " << context << " (" << where << ") has no page " << context << ".html";
    }
}

TEST(HelpPages, EveryLinkLeadsToAPageThatIsThereAndTheContentsLeadToAll)
{
    const std::set<std::string> pages = Pages();
    ASSERT_TRUE(pages.count("index.html"));
    for (const std::string& page : pages) {
        const std::string text = Read(kHelp / page);
        EXPECT_NE(text.find("<title>"), std::string::npos) << page;
        bool linksContents = page == "index.html";
        for (std::string link : LinksOf(text)) {
            const std::size_t hash = link.find('#');
            const std::string fragment = hash == std::string::npos ? "" : link.substr(hash + 1);
            link = link.substr(0, hash);
            // The pages stay among themselves: no addresses, no folders.
            EXPECT_EQ(link.find_first_of(":/\\"), std::string::npos) << page << " links to " << link;
            const std::string target = link.empty() ? page : link;
            ASSERT_TRUE(pages.count(target)) << page << " links to " << link << ", which is not there";
            if (!fragment.empty()) {
                EXPECT_NE(Read(kHelp / target).find("id=\"" + fragment + "\""), std::string::npos)
                    << page << " links to " << link << "#" << fragment;
            }
            linksContents = linksContents || target == "index.html";
        }
        EXPECT_TRUE(linksContents) << page << " has no way back to the contents";
    }
    std::set<std::string> fromContents;
    for (const std::string& link : LinksOf(Read(kHelp / "index.html")))
        fromContents.insert(link.substr(0, link.find('#')));
    for (const std::string& page : pages)
        EXPECT_TRUE(page == "index.html" || fromContents.count(page)) << "the contents do not lead to " << page;
}

}  // namespace
