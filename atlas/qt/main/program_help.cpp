#include "atlas/qt/main/program_help.h"

#include <QDesktopServices>

#include <string>
#include <system_error>

#include "atlas/core/ui/message_service.h"
#include "atlas/qt/util/qt_text.h"

namespace orvane::atlas {

TProgramHelp::TProgramHelp(std::filesystem::path folder, std::function<bool(const QUrl&)> openUrl)
    : folder_(std::move(folder)), openUrl_(std::move(openUrl))
{
    if (!openUrl_)
        openUrl_ = [](const QUrl& address) { return QDesktopServices::openUrl(address); };
}

std::filesystem::path TProgramHelp::PageOf(int context) const
{
    return folder_ / (std::to_string(context) + ".html");
}

bool TProgramHelp::ShowContext(int context) const
{
    return ShowPage(PageOf(context));
}

bool TProgramHelp::ShowContents() const
{
    return ShowPage(ContentsPage());
}

bool TProgramHelp::ShowPage(const std::filesystem::path& page) const
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(page, error)) {
        ShowErrorMessage("The help page " + page.string() + " is missing.");
        return false;
    }
    if (!openUrl_(QUrl::fromLocalFile(QString::fromStdString(page.string())))) {
        ShowErrorMessage("The help page " + page.string() + " could not be opened.");
        return false;
    }
    return true;
}

}  // namespace orvane::atlas
