// kdtree-demo's frame on the default cube, in solid fill, at 640 x 480 x 16 full screen on the
// software device "RGB Emulation", headless on the virtual clock: the whole frame and each of
// its parts (camera, rendering with picking, statistics text, present), beside the software
// rasteriser's lit cube at 640 x 480. After the usual table it prints the frame's ratio to the
// cube frame (goal: at most 3) and each part's share of the frame.
#include "BenchFailure.h"
#include "Camera.h"
#include "D3DEnum.h"
#include "EnumMachine.h"
#include "Environment.h"
#include "RasterFrame.h"
#include "RecordingReporter.h"
#include "Render.h"
#include "Scene.h"
#include "Statistics.h"
#include "ViewerIds.h"
#include "ViewerState.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Selects the device by name and its full-screen mode by text.
void selectDevice(const char* name, const char* modeText) {
    for (D3DEnum_Device* device = g_SelectedDriver->devices; device; device = device->next) {
        if (std::strcmp(device->name, name) != 0) continue;
        for (D3DEnum_Mode* mode = device->modes; mode; mode = mode->next)
            if (std::strcmp(mode->text, modeText) == 0) {
                g_SelectedDriver->currentDevice = device;
                device->currentMode = mode;
                g_Windowed = 0;
                return;
            }
        failBenchmark(std::string(name) + " has no mode " + modeText);
    }
    failBenchmark(std::string("no device ") + name);
}

// The viewer's environment on a fresh machine, as the program has it after its start, in solid
// fill and full screen.
HWND startViewer() {
    StartMachine();
    static Camera camera;
    static RenderModes renderModes;
    g_Camera = &camera;
    g_RenderModes = &renderModes;
    g_FillModeItem = IDM_SOLID;
    renderModes.fillMode = 3;
    if (FAILED(D3DEnum_EnumerateDevices(App_AcceptDevice))) failBenchmark("no devices");
    selectDevice("RGB Emulation", "640 x 480 x 16");
    const HWND window = CreateTestWindow(0, 0, 640, 480);
    g_MainWindow = window;
    g_CreateBuffers = 1;
    g_WantDefaultScene = 1;
    if (FAILED(Env_Create(window))) failBenchmark("no 3D environment");
    g_Active = 1;
    g_Ready = 1;
    return window;
}

void stopViewer(HWND window) {
    Env_Cleanup(window);
    DestroyWindow(window);
}

enum Part { WholeFrame, CameraPart, RenderPart, StatisticsPart, PresentPart };

const char* const kNames[] = {"Env_RenderFrame", "Env_RenderFrame/Camera",
                              "Env_RenderFrame/Render", "Env_RenderFrame/Statistics",
                              "Env_RenderFrame/Present"};

void viewerFrame(benchmark::State& state, Part part) {
    const HWND window = startViewer();
    if (FAILED(Env_RenderFrame(window))) failBenchmark("the first frame failed");
    CD3DFramework& fw = *g_Framework;
    for (auto _ : state) {
        HRESULT result = 0;
        switch (part) {
        case WholeFrame:
            result = Env_RenderFrame(window);
            break;
        case CameraPart:
            result = App_MoveCamera(fw.device);
            break;
        case RenderPart:
            result = App_Render(fw.device, fw.viewport, fw.viewportRect);
            break;
        case StatisticsPart:
            DrawStatistics(window);
            break;
        case PresentPart:
            result = fw.Present();
            break;
        }
        if (FAILED(result)) failBenchmark(std::string(kNames[part]) + " failed");
    }
    stopViewer(window);
}

const char kCube[] = "CubeScene/Lit/640x480";

void litCube(benchmark::State& state) {
    RasterFrame frame(640, 480);
    LitCube scene(frame);
    for (auto _ : state) {
        scene.draw();
        benchmark::DoNotOptimize(frame.pixels.data());
    }
}

void printSummary(const std::map<std::string, double>& us) {
    auto figure = [&](const std::string& name) { return RecordedFigure(us, name); };
    const double cube = figure(kCube);
    const double whole = figure(kNames[WholeFrame]);
    std::printf("\nViewer frame, goal: <= 3 x the rasteriser's lit cube frame at 640 x 480\n");
    std::printf("  %-28s %9.1f us = %5.2f x the cube frame (%.1f us)\n", kNames[WholeFrame], whole,
                cube > 0 ? whole / cube : 0.0, cube);
    for (Part part : {CameraPart, RenderPart, StatisticsPart, PresentPart})
        std::printf("  %-28s %9.1f us, %5.1f %% of the frame\n", kNames[part], figure(kNames[part]),
                    whole > 0 ? 100 * figure(kNames[part]) / whole : 0.0);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    for (Part part : {WholeFrame, CameraPart, RenderPart, StatisticsPart, PresentPart})
        benchmark::RegisterBenchmark(kNames[part], [part](benchmark::State& state) {
            viewerFrame(state, part);
        })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(kCube, litCube)->Unit(benchmark::kMicrosecond);
    printSummary(RunRecordedBenchmarks());
    benchmark::Shutdown();
    return 0;
}
