/*
 * Builds the main window's plain texts from strings and paths, and answers two yes-or-no questions
 * about file names and command-line arguments; each function stands alone and keeps no state.
 */
#include "atlas/core/program/main_window_texts.h"

#include "atlas/core/util/url_text.h"
#include "engine/core/base/ascii_text.h"

#include <algorithm>
#include <cctype>

namespace orvane::atlas {

namespace {

std::string Lower(std::string_view text)
{
    // Lowers each byte through unsigned char, as std::tolower needs a value that fits unsigned
    // char.
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

}  // namespace

std::string SaveQueryText(std::string_view atlasFileName)
{
    return std::string(engine::TrimBlanks("The atlas " + std::string(atlasFileName))) +
           " has changed.\n\nDo you want to save the changes?";
}

std::string MainWindowCaption(const std::filesystem::path& atlasFileName)
{
    if (atlasFileName.empty())
        return std::string(kProgramTitle);
    return std::string(kProgramTitle) + " - " + atlasFileName.filename().string();
}

bool IsPublisherFile(const std::filesystem::path& fileName)
{
    // extension() keeps the dot, so "a.ORVM" gives ".orvm" once lowered; a name whose only dot
    // leads, such as ".orvm", has no extension and is not a publisher file.
    return Lower(fileName.extension().string()) == ".orvm";
}

std::string UpdateCheckAddress(std::string_view webSite, std::string_view fileVersion)
{
    return std::string(webSite) + "/updates?product=OV&version=" + URLEncode(fileVersion, false);
}

bool IsRegistrationSwitch(std::string_view argument)
{
    if (argument.empty() || (argument.front() != '/' && argument.front() != '-'))
        return false;
    // substr(1) drops the switch sign, so "-RegServer" compares as "regserver"; a lone "/" gives
    // an empty name and false.
    const std::string name = Lower(argument.substr(1));
    return name == "regserver" || name == "unregserver";
}

}  // namespace orvane::atlas
