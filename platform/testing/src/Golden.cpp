/*
 * Checks a picture against a stored image, or rewrites that image when the environment asks for
 * it. Sizes are compared before pixels, so both pictures can be indexed with the same coordinates.
 */
#include <testing/Golden.h>

#include <cstdlib>

::testing::AssertionResult matchesGolden(const ScreenDump& picture, const std::string& path) {
    const char* update = std::getenv("STANDIN_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        writeScreenDump(path, picture);
        return ::testing::AssertionSuccess() << "wrote " << path;
    }
    const ScreenDump golden = readScreenDump(path);
    if (golden.width != picture.width || golden.height != picture.height)
        return ::testing::AssertionFailure() << path << " is missing or not a " << picture.width
                                             << "x" << picture.height << " 24-bit BMP";
    int wrong = 0;
    ::testing::AssertionResult result = ::testing::AssertionFailure();
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const uint32_t want = golden.at(x, y), got = picture.at(x, y);
            // The increment runs for each differing pixel, so wrong holds the full count while
            // only the first five are described in the message.
            if (want != got && wrong++ < 5)
                result << "(" << x << ", " << y << ") is " << std::hex << got << " not " << want
                       << std::dec << "; ";
        }
    if (wrong == 0) return ::testing::AssertionSuccess();
    return result << wrong << " pixels differ from " << path;
}
