#include "tests/cli/ProgramRun.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <optional>
#include <stdexcept>

namespace kestrova {

namespace {

// Reads both pipes until the program has closed them, so neither can fill up.
void ReadBoth(int outFd, int errFd, ProgramRun& run) {
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* texts[2] = {&run.out, &run.err};
    int open = 2;
    while (open > 0) {
        if (::poll(fds, 2, -1) < 0) throw std::runtime_error("poll failed");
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
}

ProgramRun Run(const std::string& program, const std::vector<std::string>& arguments,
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
    ReadBoth(outPipe[0], errPipe[0], run);
    int status = 0;
    if (::waitpid(child, &status, 0) != child) throw std::runtime_error("waitpid failed");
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

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments) {
    return Run(program, arguments, std::nullopt);
}

ProgramRun RunProgramWithFileSizeLimit(const std::string& program, const std::vector<std::string>& arguments,
                                       std::uint64_t sizeLimit) {
    return Run(program, arguments, sizeLimit);
}

std::string OwnFolder() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) throw std::runtime_error("the test program's own path is unknown");
    const std::string self(path, static_cast<std::size_t>(length));
    return self.substr(0, self.find_last_of('/') + 1);
}

}  // namespace kestrova
