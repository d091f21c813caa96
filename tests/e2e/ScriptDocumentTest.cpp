// Every example of the input script's document, run against the real program it names: it ends
// as its script expects, and the files its dump steps name are written.
#include <testing/RunProgram.h>
#include <testing/TempDir.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

namespace {

struct Example {
    std::string program; // what comes before the colon of the paragraph that introduces it
    std::string script;
};

std::vector<Example> documentExamples() {
    const std::string text = readWholeFile(INPUT_SCRIPT_DOCUMENT);
    std::vector<Example> examples;
    const size_t section = text.find("\n## Examples");
    if (section == std::string::npos) return examples;
    std::istringstream lines(text.substr(section));
    std::string line, previous, paragraph;
    while (std::getline(lines, line)) {
        if (line != "```") {
            if (!line.empty() && previous.empty()) paragraph = line;
            previous = line;
            continue;
        }
        Example e{paragraph.substr(0, paragraph.find(':')), {}};
        while (std::getline(lines, line) && line != "```") e.script += line + "\n";
        examples.push_back(e);
    }
    return examples;
}

// The programs that are built, by the name the document gives them.
const std::map<std::string, std::string> kPrograms = {
    {"mono", MONO_EXECUTABLE},
    {"kdtree-demo", KDTREE_DEMO_EXECUTABLE},
    {"Tarnwhistle", TARNWHISTLE_EXECUTABLE}};

// What the script's steps say the run leaves: the files of its dump steps and the exit code
// of its "expect exit" step.
struct Outcome {
    std::vector<std::string> files;
    int exitCode = 0;
};

Outcome outcomeOf(const std::string& script) {
    Outcome outcome;
    std::istringstream lines(script);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string verb, kind, last, word;
        words >> verb >> kind;
        while (words >> word && word[0] != '#') last = word;
        if (verb == "dump" && !last.empty()) outcome.files.push_back(last);
        if (verb == "expect" && kind == "exit") outcome.exitCode = std::stoi(last);
    }
    return outcome;
}

class ScriptDocument : public ::testing::TestWithParam<size_t> {};

TEST(ScriptDocumentExamples, AreFoundInTheDocument) {
    EXPECT_GE(documentExamples().size(), 4u);
}

TEST_P(ScriptDocument, ExampleRunsAsItsScriptSays) {
    const Example example = documentExamples().at(GetParam());
    const auto program = kPrograms.find(example.program);
    if (program == kPrograms.end()) GTEST_SKIP() << example.program << " is not built yet";
    const std::string folder = freshFolder("document-" + std::to_string(GetParam()));
    writeWholeFile(folder + "/script.txt", example.script);
    ProgramLaunch launch;
    launch.executable = program->second;
    launch.workingDirectory = folder;
    launch.environment = {{"STANDIN_CLOCK", "virtual"},
                          {"STANDIN_SCRIPT", folder + "/script.txt"},
                          {"STANDIN_MDA", folder + "/mda.bin"},
                          {"STANDIN_LOG", folder + "/events.log"}};
    // Tarnwhistle's example measures every mode: seconds of real time, more in the sanitizer build.
    launch.realTimeLimitMs = 300000;
    const ProgramRun run = runProgram(launch);
    const Outcome outcome = outcomeOf(example.script);
    EXPECT_EQ(run.exitCode, outcome.exitCode)
        << run.output << readWholeFile(folder + "/events.log");
    for (const std::string& file : outcome.files)
        EXPECT_TRUE(std::filesystem::exists(folder + "/" + file)) << file;
}

INSTANTIATE_TEST_SUITE_P(Every, ScriptDocument,
                         ::testing::Range(size_t(0), documentExamples().size()),
                         [](const ::testing::TestParamInfo<size_t>& example) {
                             const std::string program = documentExamples()[example.param].program;
                             std::string name;
                             for (char c : program)
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name + std::to_string(example.param);
                         });

} // namespace
