/*
 * Makes an empty folder per name and process id, clearing whatever an earlier run left there.
 */
#include <testing/TempDir.h>

#include <unistd.h>

std::string freshFolder(const std::string& name) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("e2e-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}
