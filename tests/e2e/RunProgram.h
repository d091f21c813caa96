#pragma once
// Runs a real program executable headless, as CI does: its own environment, standard input from
// a file, output captured, and a limit on real time.
#include <map>
#include <string>

struct ProgramRun {
    int exitCode = -1;  // -1 when it did not end by itself
    std::string output; // standard output and error
};

struct ProgramLaunch {
    std::string executable;
    std::map<std::string, std::string> environment; // on top of STANDIN_HOST=headless
    std::string standardInput = "/dev/null";
    std::string workingDirectory; // empty: the test's own
    int realTimeLimitMs = 60000;
};

ProgramRun runProgram(const ProgramLaunch& launch);

std::string readWholeFile(const std::string& path);
void writeWholeFile(const std::string& path, const std::string& text);
// A fresh, empty folder for one test's files.
std::string freshFolder(const std::string& name);
