/*
 * Builds a main game form and a scene form in code and runs them under an input script. Each
 * constructor adds its components through a TFormResource and ends with Finish. The scene's
 * pictures come from BlockBitmap and go to the widgets through GiveImage, while the form keeps the
 * bitmaps themselves. RunDemo links the two forms by pointing Mover at the scene's first sprite,
 * which the engine's update handler then shifts while Right is down.
 */
#include "DemoForms.h"

#include "GamePicture.h"

#include <machine/Machine.h>
#include <winuser.h>

using namespace standin::vcl;

std::unique_ptr<TBitmap> BlockBitmap(int W, int H, int Block, uint32_t Seed) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(W, H);
    TCanvas* canvas = bitmap->Canvas();
    uint32_t colour = Seed;
    // Block must be above zero, as both loops step by it.
    for (int y = 0; y < H; y += Block)
        for (int x = 0; x < W; x += Block) {
            // Unsigned arithmetic wraps at 2^32, so a seed gives the same colours on every run.
            // Seed 1 yields 0x41C67EA6, and dropping the low 8 bits, the least varied ones, leaves
            // the colour 0x41C67E.
            colour = colour * 1103515245u + 12345u;
            canvas->Brush()->SetColor(TColor((colour >> 8) & 0xFFFFFF));
            canvas->FillRect(Rect(x, y, x + Block, y + Block));
        }
    return bitmap;
}

void GiveImage(TGamePicture* Picture, TGraphic* Image) {
    // The TPicture only carries the image into SetPicture and is gone on return; Image still
    // belongs to the caller.
    TPicture picture;
    picture.SetGraphic(Image);
    Picture->SetPicture(&picture);
}

TDemoForm::TDemoForm(TComponent* AOwner) : TGameForm(AOwner) {
    TFormResource resource(this);
    SetCaption("Demo");
    SetBounds(0, 0, 640, 480);
    GameScreen1 = resource.Add<TGameScreen>("GameScreen1", this);
    GameScreen1->SetAlign(alClient);
    GameScreen1->Display()->SetBitsPerPixel(16);
    GameScreen1->Display()->SetHeight(480);
    GameScreen1->Display()->SetWidth(640);
    GameScreen1->SetFullScreen(true);
    SpriteEngine1 = resource.Add<TSpriteEngine>("SpriteEngine1");
    GameEngine1 = resource.Add<TGameEngine>("GameEngine1");
    GameEngine1->SetDebugMode(false);
    resource.Later([this] { GameEngine1->SetOnUpdate(Bind<&TDemoForm::GameEngine1Update>(this)); });
    resource.Finish();
}

void TDemoForm::GameEngine1Update(TObject*) {
    // The high bit of GetAsyncKeyState means the key is down now. Mover is null until RunDemo sets
    // it, so an earlier update moves nothing.
    if (Mover && (GetAsyncKeyState(VK_RIGHT) & 0x8000)) Mover->SetLeft(Mover->Left() + 4);
}

TDemoSceneForm::TDemoSceneForm(TComponent* AOwner) : TForm(AOwner) {
    TFormResource resource(this);
    SetCaption("Scene");
    SetBounds(0, 0, 640, 480);
    DxScene1 = resource.Add<TDxScene>("DxScene1", this);
    DxScene1->SetBounds(0, 0, 640, 480);
    Background = resource.Add<TDxSpriteWidget>("Background", DxScene1);
    Background->SetBounds(0, 0, 640, 480);
    BackgroundImage = BlockBitmap(640, 480, 32, 1);
    GiveImage(Background->Picture(), BackgroundImage.get());
    Background->Picture()->SetTransparent(false);
    Ball1 = resource.Add<TDxSpriteWidget>("Ball1", DxScene1);
    Ball1->SetBounds(100, 200, 32, 32);
    Ball1Image = BlockBitmap(32, 32, 16, 2);
    GiveImage(Ball1->Picture(), Ball1Image.get());
    Ball2 = resource.Add<TDxSpriteWidget>("Ball2", DxScene1);
    Ball2->SetBounds(400, 120, 48, 40);
    Ball2Image = BlockBitmap(48, 40, 8, 3);
    GiveImage(Ball2->Picture(), Ball2Image.get());
    resource.Finish();
}

DemoRun RunDemo(const std::string& Script) {
    DemoRun run;
    Application->CreateForm(run.Main);
    Application->CreateForm(run.Scene);
    run.Main->Mover = run.Scene->Ball1;
    // The script has to be in place before Run, which does not come back until the application
    // ends.
    standin::machine::Machine::current().automation().script().loadText(Script);
    Application->Run();
    return run;
}
