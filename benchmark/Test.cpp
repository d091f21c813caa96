/*
 * Builds in code a form with a black scene and, inside it, one tiled sprite whose picture is set
 * up for video memory. The resource object is made first, takes part in adding both components and
 * is finished last, after their properties are set.
 */
#include "Test.h"

#include <GamePicture.h>
#include <vcl/FormResources.h>

using namespace standin::vcl;

TTestFrm* TestFrm = nullptr;

TTestFrm::TTestFrm(TComponent* AOwner) : TForm(AOwner) {
    TFormResource resource(this);
    SetCaption("TestFrm");
    SetBounds(Left(), Top(), 651, 510);
    SetColor(clBtnFace);

    DxScene1 = resource.Add<TDxScene>("DxScene1", this);
    DxScene1->SetAlign(alClient);
    DxScene1->SetColor(clBlack);
    DxScene1->SetEraseBackground(false);
    DxScene1->SetZOrder(0);

    // The scene is passed as this widget's owner, so it has to exist first.
    MainImg = resource.Add<TDxSpriteWidget>("MainImg", DxScene1);
    MainImg->SetBounds(0, 0, 640, 480);
    MainImg->SetAutoSize(false);
    MainImg->SetAngle(0);
    MainImg->SetCenter(false);
    MainImg->SetClip(false);
    MainImg->SetOpacity(255);
    MainImg->SetStretch(false);
    MainImg->SetTile(true);
    TGamePicture* picture = MainImg->Picture();
    picture->SetMode(pmSimple);
    picture->SetMemoryType(pmVideo);
    // One cell has the size of the 640 x 480 start picture and so covers it whole.
    picture->SetCellWidth(640);
    picture->SetCellHeight(480);
    picture->SetCellCount(0);
    picture->SetCellSkipWidth(0);
    picture->SetCellSkipHeight(0);
    picture->HotSpot()->SetCentered(false);
    picture->HotSpot()->SetX(0);
    picture->HotSpot()->SetY(0);
    picture->SetTimePerFrame(20);
    picture->SetTransparent(false);
    picture->SetTransparentColor(clBlack);
    picture->SetTransparentMode(tmAuto);
    resource.Finish();
}
