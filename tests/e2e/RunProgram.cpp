/*
 * Starts a program as a child process, waits for it under a real-time limit and hands back its
 * exit code with all it printed. The output travels through a temporary file that is read and
 * removed once the child is gone. The file helpers below serve the runner and the tests alike.
 */
#include "RunProgram.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

ProgramRun runProgram(const ProgramLaunch& launch) {
    // The process id keeps test processes that run side by side from sharing one output file.
    const std::string outputPath =
        std::filesystem::temp_directory_path() / ("run-output-" + std::to_string(getpid()));

    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const auto eq = entry.find('=');
        // Inherited STANDIN_ settings are dropped so that the caller's shell cannot change a run;
        // launch.environment is applied last and wins, even over headless.
        if (eq != std::string::npos && entry.rfind("STANDIN_", 0) != 0)
            env[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    env["STANDIN_HOST"] = "headless";
    for (const auto& [key, value] : launch.environment) env[key] = value;
    std::vector<std::string> entries;
    for (const auto& [key, value] : env) entries.push_back(key + "=" + value);
    // Pointers are taken only after entries is complete, since a growing vector would move its
    // strings.
    std::vector<char*> envp;
    for (auto& e : entries) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, launch.standardInput.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // Follows the open of descriptor 1, so both streams share one file and one write position.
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
    int status = 0;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(launch.realTimeLimitMs);
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            // exitCode stays -1 here; the blocking waitpid then reaps the killed child before its
            // output is read.
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run.output = readWholeFile(outputPath);
    std::filesystem::remove(outputPath);
    return run;
}

// A file that cannot be opened gives an empty string, not an error.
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

std::string freshFolder(const std::string& name) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("e2e-" + name + "-" + std::to_string(getpid()));
    // Clears leftovers, so a second call with the same name in one process empties the first
    // folder.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}
