#pragma once
// Runs a real program executable headless, as CI does: its own environment, standard input from
// a file, output captured, and a limit on real time.
#include <functional>
#include <map>
#include <string>

struct ProgramRun {
    int exitCode = -1;  // -1 when it did not end by itself
    std::string output; // standard output and error
};

struct ProgramLaunch {
    std::string executable;
    // On top of STANDIN_HOST=headless; an empty value takes the variable away.
    std::map<std::string, std::string> environment;
    std::string standardInput = "/dev/null";
    std::string workingDirectory; // empty: the test's own
    // Only a guard against a program that hangs: the sanitizer build on a busy machine runs the
    // longest scripted runs in about a minute.
    int realTimeLimitMs = 180000;
};

ProgramRun runProgram(const ProgramLaunch& launch);
// The program in a pseudo-terminal of 80 x 30, as a person at a terminal runs it (standardInput
// unused): after each piece of output, keysFor is given all output so far and answers what to
// type (nothing: "").
ProgramRun runInTerminal(const ProgramLaunch& launch,
                         const std::function<std::string(const std::string& output)>& keysFor);

std::string readWholeFile(const std::string& path);
void writeWholeFile(const std::string& path, const std::string& text);
