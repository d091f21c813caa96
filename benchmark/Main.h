#pragma once
// The main form: the full-screen game screen with the engines that draw the test picture, the
// results memo and the toolbar that saves it, and the measurement over twelve display modes
// under four transfer methods that runs from the engine's frame-rate event.
#include <GameEngineUnit.h>
#include <GraphicsEngine.h>
#include <SpriteEngine.h>
#include <vcl/ComCtrls.h>
#include <vcl/Dialogs.h>
#include <vcl/ImgList.h>
#include <vcl/StdCtrls.h>

#include <array>
#include <cstdint>

class TMainFrm : public TGameForm {
public:
    explicit TMainFrm(standin::vcl::TComponent* AOwner);

    TGameScreen* GameScreen1 = nullptr;
    TGameEngine* GameEngine1 = nullptr;
    TSpriteEngine* SpriteEngine1 = nullptr;
    standin::vcl::TMemo* MainMemo = nullptr;
    standin::vcl::TSaveDialog* SaveDlg = nullptr;
    standin::vcl::TToolBar* ToolBar = nullptr;
    standin::vcl::TToolButton* SaveBtn = nullptr;
    standin::vcl::TToolButton* AboutBtn = nullptr;
    standin::vcl::TToolButton* ToolButton3 = nullptr;
    standin::vcl::TToolButton* Quit = nullptr;
    standin::vcl::TImageList* ImageList1 = nullptr;

    void FormShow(standin::vcl::TObject* Sender);
    void Save1Click(standin::vcl::TObject* Sender);
    void Quit1Click(standin::vcl::TObject* Sender);
    void AboutTarnwhistle1Click(standin::vcl::TObject* Sender);
    void GameScreen1Initialize(standin::vcl::TObject* Sender);
    void GameEngine1EngineStart(standin::vcl::TObject* Sender);
    void GameEngine1FPSUPdate(standin::vcl::TObject* Sender);
    void GameEngine1CustomDebugMsg(standin::vcl::TObject* Sender,
                                   standin::vcl::TStringList* Messages);
    // Writes the test and mode onto the picture, afresh, when it has a surface.
    void DrawTestLabel();
    // Sets up mode ModeIndex for test TestIndex; false when it could not be measured, its line
    // written.
    bool SetUpMode();

    // The measurement's state.
    bool HeaderWritten = false;
    // Frame-rate events seen in the current mode, 0 to 6.
    int32_t SampleIndex = 0;
    // The frame rates of the events with SampleIndex 2 to 6, at 0 to 4.
    std::array<double, 5> Samples{};
    int32_t ModeIndex = 0;
    // 4 once the run has ended.
    uint8_t TestIndex = 0;
    int32_t VideoMemory = 0;

private:
    void EndRun();
};

// The main form, made first by the program block.
extern TMainFrm* MainFrm;
