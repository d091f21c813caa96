/*
 * Checks the order in which a media file is looked for and what happens when a place is unset or
 * its path too long. Files of the same name are put into neighbouring places of the search order,
 * so the path returned tells which place was asked first. Each case starts a new machine whose
 * keys set D3DPATH and the samples folder, then sets the current directory.
 */
#include "TextureFixture.h"

#include <string>
#include <vector>

namespace {

const char* kSamplesKey = "registry.HKLM\\Software\\DirectX\\DX6SDK Samples Path";

} // namespace

TEST_F(TextureTest, MediaFilesAreSoughtByNameThenInD3dPathThenInTheSamplesFolder) {
    const std::string here = hostFolder("here"), env = hostFolder("env"),
                      samples = hostFolder("samples"), d3dim = hostFolder("samples/D3DIM/Media"),
                      media = hostFolder("samples/MEDIA");
    const auto touch = [&](const std::string& folder, const std::string& name) {
        writeBytes(folder + "/" + name, {1});
    };
    // Each name but the last lies in two successive places: local.bmp here and in env, env.bmp in
    // env and D3DIM, d3dim.bmp in D3DIM and MEDIA. Only media.bmp needs the whole search.
    touch(here, "local.bmp");
    touch(env, "local.bmp");
    touch(env, "env.bmp");
    touch(d3dim, "env.bmp");
    touch(d3dim, "d3dim.bmp");
    touch(media, "d3dim.bmp");
    touch(media, "media.bmp");
    const std::string longFolder = "C:\\" + std::string(1000, 'x');

    struct Case {
        const char* what;
        std::string d3dPath;     // empty: not set
        std::string samplesPath; // empty: no registry key
        const char* name;
        HRESULT result;
        std::string found;
    };
    const std::string w = windowsPath(env), s = windowsPath(samples);
    // The result buffer holds 256 characters, so the D3DPATH of 1003 and the samples folder of 303
    // cannot fit. The one of 603 already fails when the registry value is read.
    const std::vector<Case> cases = {
        {"the name itself first", w, s, "local.bmp", S_OK, "local.bmp"},
        {"then D3DPATH, before the registry", w, s, "env.bmp", S_OK, w + "\\env.bmp"},
        {"then the samples' media folder", w, s, "d3dim.bmp", S_OK,
         s + "\\D3DIM\\Media\\d3dim.bmp"},
        {"then the subfolder of the samples", w, s, "media.bmp", S_OK, s + "\\MEDIA\\media.bmp"},
        {"a D3DPATH too long for the path is passed over", longFolder, s, "media.bmp", S_OK,
         s + "\\MEDIA\\media.bmp"},
        {"without the registry key the search ends", w, "", "media.bmp", DDERR_NOTFOUND, ""},
        {"a samples folder too long for the path is passed over", w,
         "C:\\" + std::string(300, 'y'), "media.bmp", DDERR_NOTFOUND, ""},
        {"a value too long for its buffer cannot be read", w, "C:\\" + std::string(600, 'y'),
         "media.bmp", DDERR_NOTFOUND, ""},
        {"nowhere", w, s, "missing.bmp", DDERR_NOTFOUND, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProfileKeys keys;
        if (!c.d3dPath.empty()) keys.push_back({"env.D3DPATH", c.d3dPath});
        if (!c.samplesPath.empty()) keys.push_back({kSamplesKey, c.samplesPath});
        Start(keys);
        // The bare name is resolved against the current directory, which is where local.bmp must
        // be found.
        ASSERT_TRUE(SetCurrentDirectoryA(windowsPath(here).c_str()));
        char path[256] = {};
        EXPECT_EQ(Texture_FindMediaFile(c.name, "MEDIA\\", path, sizeof path), c.result);
        // The path is compared on success only; after a failure its content is left open.
        if (c.result == S_OK) {
            EXPECT_EQ(std::string(path), c.found);
        }
        Stop();
    }
}
