#pragma once

// What a piece of work costs, measured by the system rather than by a clock: the work runs in a
// forked child process, and the child's resource use (getrusage through wait4) gives its CPU time
// (user and system) and the memory it added to what it inherited at the fork. The work's result,
// a text, comes back through a pipe.

#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <string>

namespace orvane::child_process {

struct TChildCost {
    bool Finished = false;  // the child ended normally, with exit status 0
    std::string Result;     // what the work gave
    double CpuSeconds = 0;
    double AddedMiB = 0;  // peak resident memory beyond the child's size at the start
};

inline TChildCost RunInChild(const std::function<std::string()>& work)
{
    TChildCost cost;
    int channel[2];
    if (::pipe(channel) != 0)
        return cost;
    const pid_t child = ::fork();
    if (child < 0)
        return cost;
    if (child == 0) {
        ::close(channel[0]);
        rusage start{};
        ::getrusage(RUSAGE_SELF, &start);
        std::string result;
        int status = 0;
        try {
            result = work();
        } catch (const std::exception& error) {
            result = std::string("exception: ") + error.what();
            status = 2;
        }
        // The size at the start first, then the result.
        const std::string message = std::to_string(start.ru_maxrss) + "\n" + result;
        for (std::size_t sent = 0; sent < message.size();) {
            const ssize_t count = ::write(channel[1], message.data() + sent, message.size() - sent);
            if (count <= 0)
                break;
            sent += static_cast<std::size_t>(count);
        }
        ::_exit(status);
    }
    ::close(channel[1]);
    std::string message;
    char buffer[4096];
    for (ssize_t count; (count = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, static_cast<std::size_t>(count));
    ::close(channel[0]);
    int status = 0;
    rusage used{};
    if (::wait4(child, &status, 0, &used) != child)
        return cost;
    const std::size_t newline = message.find('\n');
    const long startKiB = newline == std::string::npos ? 0 : std::stol(message.substr(0, newline));
    cost.Finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    cost.Result = newline == std::string::npos ? message : message.substr(newline + 1);
    cost.CpuSeconds = static_cast<double>(used.ru_utime.tv_sec + used.ru_stime.tv_sec) +
                      static_cast<double>(used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e6;
    cost.AddedMiB = static_cast<double>(used.ru_maxrss - startKiB) / 1024.0;
    return cost;
}

}  // namespace orvane::child_process
