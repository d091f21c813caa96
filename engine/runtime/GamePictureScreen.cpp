// A picture as a listener of its game screen: making, filling, restoring and freeing its
// surface, the change sequence every image change runs, and the packed entry it loads once.
#include "GamePicture.h"
#include "PCX.h"

#include <vcl/SysUtils.h>

#include <memory>

using namespace standin::vcl;

void TGamePicture::ScreenNotify(TGameScreen* Screen, TScreenNotification Notification) {
    switch (Notification) {
    case snDestroy:
        Screen->UnregisterListener(listener());
        if (Screen == FScreen) FScreen = nullptr;
        break;
    case snInitialize:
        initializeSurface(Screen);
        break;
    case snFinalize:
        freeSurface();
        break;
    case snRestore:
        restoreSurface();
        break;
    }
}

void TGamePicture::ensureSurface(TGameScreen* Screen) {
    if (FSurface) return;
    FSurface = std::make_unique<TDirectDrawSurface>(Screen, 0, 0);
    FSurface->SetOnRecreate(Bind<&TGamePicture::SurfaceRecreated>(this));
}

void TGamePicture::initializeSurface(TGameScreen* Screen) {
    ensureSurface(Screen);
    if (!FMaster) {
        loadSourceOnce();
        if (!FPicture->Graphic()) {
            freeSurface();
            return;
        }
        // The entry's own change sequences may have run this handling already.
        ensureSurface(Screen);
        FSurface->SetMemoryType(FMemoryType);
        if (screenReady()) FSurface->LoadFromGraphic(FPicture->Graphic());
        UpdateTransparentColor();
    }
    if (FOnInitialized) FOnInitialized(this);
    NotifyChange(this, pcInitialize);
}

void TGamePicture::restoreSurface() {
    // A wrapper that holds no DirectDraw surface has nothing to lose.
    if (!FSurface || !FPicture->Graphic() || !FSurface->Surface()) return;
    if (FSurface->Surface()->IsLost() != DDERR_SURFACELOST) return;
    FSurface->Restore();
    if (FMaster) return;
    FSurface->LoadFromGraphic(FPicture->Graphic());
    UpdateTransparentColor();
}

void TGamePicture::freeSurface() {
    FSurface.reset();
}

void TGamePicture::loadSourceOnce() {
    if (FSourceLoaded || !FSource->FileLibrary() || FSource->Filename().empty()) return;
    // Set before the attempt: an entry that fails is never tried again.
    FSourceLoaded = true;
    try {
        TFileLibStream stream;
        FSource->FileLibrary()->OpenEntry(FSource->Filename(), &stream);
        LoadSourceEntry(FSource->Filename(), &stream);
    } catch (...) {
        // The picture keeps the image it had.
    }
}

void TGamePicture::LoadSourceEntry(const std::string& Name, TStream* Stream) {
    const std::string extension = UpperCase(ExtractFileExt(Name));
    std::unique_ptr<TGraphic> graphic;
    if (extension == ".BMP")
        graphic = std::make_unique<TBitmap>();
    else if (extension == ".PCX")
        graphic = std::make_unique<TPCXBitmap>();
    else
        return;
    graphic->LoadFromStream(Stream);
    TGraphic* taken = graphic.release();
    FPicture->TakeGraphic(taken);
    taken->SetOnChange(Bind<&TGamePicture::PictureChanged>(this));
    PictureChanged(this);
}

void TGamePicture::PictureChanged(TObject*) {
    if (FSurface && screenReady()) FSurface->LoadFromGraphic(FPicture->Graphic());
    UpdateTransparentColor();
    BuildCells();
    if (!FPicture->Graphic() || ownWidth() == 0 || ownHeight() == 0) {
        FCells.clear();
        FCellCount = 0;
    }
    if (screenInitialized()) {
        ScreenNotify(FScreen, snInitialize);
        NotifyChange(this, pcChange);
    }
    if (FOnChange) FOnChange(this);
}

void TGamePicture::SurfaceRecreated(TObject*) {
    if (!FPicture->Graphic() || !screenReady()) return;
    FSurface->LoadFromGraphic(FPicture->Graphic());
    UpdateTransparentColor();
}

void TGamePicture::Reload() {
    TGamePicture* m = GetMaster();
    if (m->FSurface && m->screenReady()) m->FSurface->LoadFromGraphic(m->FPicture->Graphic());
    m->UpdateTransparentColor();
    m->PictureChanged(m);
}
