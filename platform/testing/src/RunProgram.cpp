/*
 * Starts a program as a child process and gathers its output and exit code, either through files
 * or through a pseudo-terminal. Both ways build the child's environment first and end in the same
 * wait, which kills a child that outlives the deadline. With files the output is read after the
 * child has ended; in a terminal it is read as it arrives, so that it can be answered with keys.
 */
#include <testing/RunProgram.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// The test's environment less its STANDIN_ settings, then the launch's.
std::vector<std::string> environmentOf(const ProgramLaunch& launch) {
    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const auto eq = entry.find('=');
        // Matches the prefix only at the start of the entry, so a STANDIN_ setting of the test run
        // reaches the child only if the launch repeats it.
        if (eq != std::string::npos && entry.rfind("STANDIN_", 0) != 0)
            env[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    env["STANDIN_HOST"] = "headless";
    for (const auto& [key, value] : launch.environment) {
        if (value.empty())
            env.erase(key);
        else
            env[key] = value;
    }
    std::vector<std::string> entries;
    for (const auto& [key, value] : env) entries.push_back(key + "=" + value);
    return entries;
}

// The pointers refer into entries, which must stay alive and unchanged until the child has
// started. The closing null ends the list for exec.
std::vector<char*> pointersTo(std::vector<std::string>& entries) {
    std::vector<char*> pointers;
    for (auto& e : entries) pointers.push_back(e.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Waits for pid to end until deadline, then kills it: its exit code, -1 when it did not end.
int exitCodeOf(pid_t pid, std::chrono::steady_clock::time_point deadline) {
    int status = 0;
    for (;;) {
        // With WNOHANG the call returns 0 while the child still runs. A child ended by a signal
        // also gives -1.
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // Waits for the killed child so that it does not remain as a zombie.
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace

ProgramRun runProgram(const ProgramLaunch& launch) {
    // The process id keeps test processes running side by side apart; calls within one process
    // share the name, so they must not overlap.
    const std::string outputPath =
        std::filesystem::temp_directory_path() / ("run-output-" + std::to_string(getpid()));
    std::vector<std::string> entries = environmentOf(launch);
    std::vector<char*> envp = pointersTo(entries);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, launch.standardInput.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // The actions run in the order added: output is opened first, then error is made a copy of it.
    // The directory changes last, so a relative standardInput is resolved from the test's own
    // folder.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (!launch.workingDirectory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, launch.workingDirectory.c_str());
    std::string program = launch.executable;
    char* argv[] = {program.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " + program);

    ProgramRun run;
    run.exitCode = exitCodeOf(pid, std::chrono::steady_clock::now() +
                                       std::chrono::milliseconds(launch.realTimeLimitMs));
    run.output = readWholeFile(outputPath);
    std::filesystem::remove(outputPath);
    return run;
}

ProgramRun runInTerminal(const ProgramLaunch& launch,
                         const std::function<std::string(const std::string& output)>& keysFor) {
    std::vector<std::string> entries = environmentOf(launch);
    std::vector<char*> envp = pointersTo(entries);
    std::string program = launch.executable;
    char* argv[] = {program.data(), nullptr};
    winsize size{30, 80, 0, 0};
    int terminal = -1;
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, &size);
    if (pid < 0) throw std::runtime_error("cannot open a pseudo-terminal");
    if (pid == 0) {
        // Arguments and environment were prepared before the fork, leaving the child only this
        // call. If it fails, the run ends with exit code 127 instead of an exception.
        execve(program.c_str(), argv, envp.data());
        _exit(127);
    }
    ProgramRun run;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(launch.realTimeLimitMs);
    // Until the program closes its side of the terminal (it ended) or the time is up.
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd ready{terminal, POLLIN, 0};
        // The 50 ms limit lets the loop check the deadline even when the program prints nothing.
        if (poll(&ready, 1, 50) <= 0) continue;
        char buffer[4096];
        const ssize_t n = read(terminal, buffer, sizeof buffer);
        // On Linux the read fails once the child's side of the terminal is closed, which is the
        // normal way out.
        if (n <= 0) break;
        run.output.append(buffer, size_t(n));
        // Called after each read, up to 4096 bytes, with the whole output so far, so keysFor must
        // itself remember what it has already answered.
        const std::string keys = keysFor(run.output);
        if (!keys.empty() && write(terminal, keys.data(), keys.size()) < 0) break;
    }
    run.exitCode = exitCodeOf(pid, deadline);
    // Closed only after the wait, since closing the terminal earlier would hang up on a program
    // still finishing.
    close(terminal);
    return run;
}

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeWholeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path);
}
