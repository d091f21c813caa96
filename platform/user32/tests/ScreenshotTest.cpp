// Pictures of the platform's drawing: a menu pulled down, a dialog with a dropped combo box, a
// dialog with a group box and a message box, each the whole desktop written as a BMP into the
// build folder (look at them to judge legibility). The test checks that each picture is made
// and shows more than a few colours.
#include <testing/UiTest.h>

#include "controls/AreaDC.h"

#include <gdi/BmpCodec.h>
#include <user32/WindowRegion.h>

#include <fstream>
#include <set>

namespace {

INT_PTR CALLBACK deviceProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
        EndDialog(hwnd, INT_PTR(wParam));
        return TRUE;
    }
    if (msg != WM_INITDIALOG) return FALSE;
    const char* lists[3][3] = {{"Primary Display Driver", "Secondary Driver", nullptr},
                               {"RGB Emulation", "MMX Emulation", "Hardware Rasterizer"},
                               {"Windowed mode", "640 x 480 x 16", "800 x 600 x 16"}};
    for (int box = 0; box < 3; ++box) {
        for (const char* item : lists[box])
            if (item) SendDlgItemMessageA(hwnd, 1015 + box, CB_ADDSTRING, 0, LPARAM(item));
        SendDlgItemMessageA(hwnd, 1015 + box, CB_SETCURSEL, 0, 0);
    }
    return TRUE;
}

INT_PTR CALLBACK aboutProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
        EndDialog(hwnd, IDOK);
        return TRUE;
    }
    return msg == WM_INITDIALOG;
}

class Screenshot : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        machine->automation().script().registerStep(
            "shoot",
            [this](standin::machine::Machine&, const standin::machine::ScriptLine& line, standin::machine::StepState&) {
                shoot(line.words.at(1));
                return standin::machine::StepResult::Done;
            });
    }

    void shoot(const std::string& name) {
        const standin::machine::PixelBuffer screen = standin::user32::desktopSurface();
        std::vector<uint8_t> file;
        std::string error;
        ASSERT_TRUE(standin::gdi::encodeBmp(screen, {}, 24, file, error)) << error;
        const std::string path = std::string(UI_ARTEFACT_DIR) + "/ui-" + name + ".bmp";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
        ASSERT_EQ(file.size(), size_t(54) + size_t(screen.width) * 3 * size_t(screen.height));
        // Desktop, frame, caption, face, text, highlight: a drawn screen has many colours.
        std::set<uint32_t> colours;
        for (int y = 0; y < screen.height; y += 2)
            for (int x = 0; x < screen.width; x += 2) colours.insert(pixel(x, y));
        EXPECT_GE(colours.size(), 6u) << name;
        shots.push_back(name);
    }

    // Dispatches messages until the script has run to its end.
    void runScript() {
        MSG m;
        while (!machine->automation().script().finished()) {
            if (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&m);
                DispatchMessageA(&m);
            } else {
                ASSERT_TRUE(machine->idle(0));
            }
        }
        pump();
    }

    std::vector<std::string> shots;
};

TEST_F(Screenshot, MenuDialogAndMessageBoxAreDrawn) {
    // The program paints its window white.
    handler = [](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg != WM_PAINT) return std::nullopt;
        standin::user32::PaintScope scope(hwnd, nullptr);
        if (scope.dc()) FillRect(scope.dc(), &scope.client(), HBRUSH(GetStockObject(WHITE_BRUSH)));
        return 0;
    };
    const HWND main = mainWindow();
    script("press Alt+R\nwait ms 1\nshoot menu\npress Escape\npress Escape\n");
    runScript();
    EXPECT_TRUE(received(main, {WM_INITMENUPOPUP}).size() == 1);

    script("wait dialog 147\nclick control \"1016\"\nwait ms 1\nshoot dialog\npress Escape\n"
           "press Escape\n");
    EXPECT_EQ(DialogBoxParamA(module(), MAKEINTRESOURCE(kDeviceDialogId), main, deviceProc, 0),
              IDCANCEL);

    pump();
    script("wait dialog 142\nshoot about\npress Enter\n");
    EXPECT_EQ(DialogBoxParamA(module(), MAKEINTRESOURCE(kAboutId), main, aboutProc, 0), IDOK);

    pump();
    script("wait box\nshoot box\npress Enter\n");
    EXPECT_EQ(MessageBoxA(main, "Could not write file cube.3d\nThe disk is full.", "kD tree demo",
                          MB_OKCANCEL | MB_ICONWARNING),
              IDOK);
    EXPECT_EQ(shots, (std::vector<std::string>{"menu", "dialog", "about", "box"}));
}

} // namespace
