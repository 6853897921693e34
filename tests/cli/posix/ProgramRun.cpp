#include "tests/cli/ProgramRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <fstream>
#include <optional>
#include <stdexcept>

namespace kestrova {

namespace {

// Reads both pipes until the program has closed them, so neither can fill up;
// at the deadline the program is killed, which closes them. True when the
// program closed them in time.
bool ReadBoth(int outFd, int errFd, pid_t child, int deadlineSeconds, ProgramRun& run) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(deadlineSeconds);
    bool killed = false;
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* texts[2] = {&run.out, &run.err};
    int open = 2;
    while (open > 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (!killed && left.count() <= 0) {
            ::kill(child, SIGKILL);
            killed = true;
        }
        const int waited = ::poll(fds, 2, killed ? -1 : static_cast<int>(left.count()) + 1);
        if (waited < 0 && errno != EINTR) throw std::runtime_error("poll failed");
        if (waited <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t count = ::read(fds[i].fd, buffer, sizeof buffer);
            if (count > 0) {
                texts[i]->append(buffer, static_cast<std::size_t>(count));
            } else {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    return !killed;
}

std::optional<std::uint64_t> BytesReadBy(pid_t process) {
    std::ifstream io("/proc/" + std::to_string(process) + "/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value) {
        if (key == "rchar:") return value;
    }
    return std::nullopt;
}

ProgramRun Run(const std::string& program, const std::vector<std::string>& arguments, int deadlineSeconds,
               std::optional<std::uint64_t> sizeLimit) {
    int outPipe[2], errPipe[2];
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0) {
        throw std::runtime_error("no pipes");
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        const int nothing = ::open("/dev/null", O_RDONLY);
        ::dup2(nothing, 0);
        ::dup2(outPipe[1], 1);
        ::dup2(errPipe[1], 2);
        if (sizeLimit) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{*sizeLimit, *sizeLimit};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
        }
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    ProgramRun run;
    const bool inTime = ReadBoth(outPipe[0], errPipe[0], child, deadlineSeconds, run);
    // The ended program is kept from being reaped until what it read is counted.
    siginfo_t ended{};
    if (::waitid(P_PID, static_cast<id_t>(child), &ended, WEXITED | WNOWAIT) == 0) {
        run.bytesRead = BytesReadBy(child);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) throw std::runtime_error("waitpid failed");
    if (!inTime) {
        throw std::runtime_error(program + " did not end within " + std::to_string(deadlineSeconds) +
                                 " s and was killed; its output: " + run.out + run.err);
    }
    if (!WIFEXITED(status)) throw std::runtime_error(program + " did not exit normally");
    run.exitCode = WEXITSTATUS(status);
    if (run.exitCode == 127 && run.out.empty() && run.err.empty()) {
        throw std::runtime_error(program + " cannot be started");
    }
    if (run.exitCode == 126 && run.out.empty() && run.err.empty()) {
        throw std::runtime_error("no file size limit for " + program);
    }
    return run;
}

}  // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments, int deadlineSeconds) {
    return Run(program, arguments, deadlineSeconds, std::nullopt);
}

ProgramRun RunProgramWithFileSizeLimit(const std::string& program, const std::vector<std::string>& arguments,
                                       std::uint64_t sizeLimit) {
    return Run(program, arguments, 120, sizeLimit);
}

std::string OwnFolder() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) throw std::runtime_error("the test program's own path is unknown");
    const std::string self(path, static_cast<std::size_t>(length));
    return self.substr(0, self.find_last_of('/') + 1);
}

}  // namespace kestrova
