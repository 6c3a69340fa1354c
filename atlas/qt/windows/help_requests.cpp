#include "atlas/qt/windows/help_requests.h"

#include <utility>

namespace orvane::atlas {

namespace {

THelpRequest& Installed()
{
    static THelpRequest request;
    return request;
}

}  // namespace

THelpRequest InstallHelpRequest(THelpRequest request)
{
    std::swap(Installed(), request);
    return request;
}

bool RequestHelp(int context)
{
    // A copy: the request may replace itself while it runs.
    const THelpRequest request = Installed();
    if (!request)
        return false;
    request(context);
    return true;
}

}  // namespace orvane::atlas
