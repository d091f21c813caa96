/*
 * Keeps a picture's image, cell layout, hot spot and colour key together with a surface for the
 * game screen, and tells registered handlers of changes. Most properties go through GetMaster, so
 * a picture with a master shares the master's image and settings and gives up its own surface. A
 * typical setter compares, stores, brings key and cells up to date and then calls NotifyChange, so
 * handlers see a finished state. Pictures enter a process-wide list when constructed, and
 * RegisterGamePictures uses it to attach them to the current screen, including those made before
 * it existed.
 */
#include "GamePicture.h"

#include <DefaultScreen.h>

#include <algorithm>

using namespace standin::vcl;

// Outlives program statics on purpose: a run ended by exit() still destroys the forms' pictures,
// and each leaves this list as it goes.
TList& GamePictureList() {
    static TList* const list = new TList;
    return *list;
}

// Pictures constructed while there was no screen are only in the list; this attaches them. One
// that is registered with a different screen moves over.
void RegisterGamePictures() {
    TList& list = GamePictureList();
    for (int i = 0; i < list.Count(); ++i)
        static_cast<TGamePicture*>(list.Items(i))->RegisterWithScreen();
}

// --- TPictureHotSpot ---

TPictureHotSpot::TPictureHotSpot(TGamePicture* Picture) : FPicture(Picture) {}

int TPictureHotSpot::EffectiveX() const {
    // Centred overrides the stored value but does not erase it: FX applies again once centring is
    // off. Width is that of one cell outside pmSimple, so a cell 33 wide gives 16.
    return FCentered ? FPicture->Width() / 2 : FX;
}

int TPictureHotSpot::EffectiveY() const {
    return FCentered ? FPicture->Height() / 2 : FY;
}

void TPictureHotSpot::SetCentered(bool Value) {
    if (Value == FCentered) return;
    FCentered = Value;
    // The hot spot reports to the same method as the image's own change event, with itself as the
    // sender.
    FPicture->PictureChanged(this);
}

void TPictureHotSpot::SetX(int Value) {
    if (Value == FX) return;
    FX = Value;
    FPicture->PictureChanged(this);
}

void TPictureHotSpot::SetY(int Value) {
    if (Value == FY) return;
    FY = Value;
    FPicture->PictureChanged(this);
}

// Goes through the setters, so each value that differs is reported by itself, up to three times. A
// source of another type is left to the base class, which raises if it cannot convert.
void TPictureHotSpot::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TPictureHotSpot*>(Source);
    if (!other) {
        TPersistent::Assign(Source);
        return;
    }
    SetCentered(other->FCentered);
    SetX(other->FX);
    SetY(other->FY);
}

// --- TGamePicture: life ---

TGamePicture::TGamePicture()
    : FHotSpot(std::make_unique<TPictureHotSpot>(this)), FPicture(std::make_unique<TPicture>()),
      FSource(std::make_unique<TFileSource>()) {
    FPicture->SetOnChange(Bind<&TGamePicture::PictureChanged>(this));
    // Listed before the look for a screen, so that RegisterGamePictures finds a picture made too
    // early.
    GamePictureList().Add(this);
    if (!FindGameScreen()) return;
    try {
        RegisterWithScreen();
    } catch (...) {
        // The destructor does not run for a constructor that raises, so the list entry and the
        // listener are taken back here; otherwise both would point to a freed object.
        GamePictureList().Remove(this);
        if (FScreen) FScreen->UnregisterListener(listener());
        throw;
    }
}

TGamePicture::~TGamePicture() {
    GamePictureList().Remove(this);
    // The screen it registered with, which need not be today's default; on an initialized
    // screen this delivers snFinalize, which frees the surface.
    if (FScreen) FScreen->UnregisterListener(listener());
    FScreen = nullptr;
    if (FMaster) {
        // Leaves the master directly, since SetMaster would also send pcMasterChange from a
        // picture that is going.
        FMaster->RemoveChangeHandler(Bind<&TGamePicture::MasterChanged>(this));
        FMaster = nullptr;
    }
    // Sent while the members are still alive. A picture that has this one as master answers in
    // MasterChanged by dropping it, which removes its handler from this list during the loop.
    NotifyChange(this, pcDestroy);
    FCells.clear();
    FCellCount = 0;
    // The image must not report its release to a picture that is going.
    FPicture->SetOnChange(nullptr);
    if (TGraphic* graphic = FPicture->Graphic()) graphic->SetOnChange(nullptr);
}

TScreenNotifyEvent TGamePicture::listener() {
    return Bind<&TGamePicture::ScreenNotify>(this);
}

void TGamePicture::RegisterWithScreen() {
    TGameScreen* screen = GetGameScreen();
    // Leaves the old screen first, so the picture listens to one screen at a time.
    if (FScreen && FScreen != screen) FScreen->UnregisterListener(listener());
    // Set before registering, so that the constructor's cleanup knows which screen to leave if the
    // registration raises.
    FScreen = screen;
    screen->RegisterListener(listener());
    NotifyChange(this, pcChange);
}

bool TGamePicture::screenInitialized() const {
    return FScreen && FScreen->Initialized();
}

bool TGamePicture::screenReady() const {
    return FScreen && FScreen->IsReady();
}

// --- change handlers ---

void TGamePicture::AddChangeHandler(TPictureChangeHandler Handler) {
    // A handler that is already in the list moves to the end instead of being called twice per
    // change.
    std::erase(FChangeHandlers, Handler);
    FChangeHandlers.push_back(Handler);
    // The new handler is called at once, so it can take up the present state without waiting for a
    // change.
    Handler(this, pcChange);
}

void TGamePicture::RemoveChangeHandler(TPictureChangeHandler Handler) {
    auto found = std::find(FChangeHandlers.begin(), FChangeHandlers.end(), Handler);
    if (found != FChangeHandlers.end()) FChangeHandlers.erase(found);
}

void TGamePicture::NotifyChange(TGamePicture* Sender, TPictureChange Change) {
    // Last to first, so that a handler may remove its own entry while it is called.
    for (size_t i = FChangeHandlers.size(); i > 0;) {
        --i;
        // A copy, because the call may change the vector and move or remove the entry.
        const TPictureChangeHandler handler = FChangeHandlers[i];
        handler(Sender, Change);
        // Keeps the index inside a list that shrank by more than one: if the call at index 2 of
        // three removes two entries, i becomes 1 and index 0 is next. A handler added during the
        // call lies behind i and waits for the next change.
        i = std::min(i, FChangeHandlers.size());
    }
}

// --- masters ---

TGamePicture* TGamePicture::GetMaster() const {
    // Never null: a picture without a master is its own, so callers need no check. One step only;
    // a master's own master is not followed.
    return FMaster ? FMaster : const_cast<TGamePicture*>(this);
}

void TGamePicture::SetMaster(TGamePicture* Value) {
    if (Value == FMaster) return;
    if (FMaster) FMaster->RemoveChangeHandler(Bind<&TGamePicture::MasterChanged>(this));
    FMaster = Value;
    if (Value) {
        // This calls MasterChanged at once with pcChange, which it ignores.
        Value->AddChangeHandler(Bind<&TGamePicture::MasterChanged>(this));
        // Surface now answers with the master's, so this picture's own is given up.
        freeSurface();
        NotifyChange(Value, pcMasterChange);
        return;
    }
    // Without a master the picture needs its own surface again, so it replays the screen's
    // notification to itself. If the screen is not initialized yet, there is nothing to replay.
    if (screenInitialized()) ScreenNotify(FScreen, snInitialize);
    NotifyChange(this, pcMasterChange);
}

void TGamePicture::MasterChanged(TGamePicture*, TPictureChange Change) {
    // Only the master's end matters here; its other changes are not passed on to this picture's
    // handlers.
    if (Change == pcDestroy) SetMaster(nullptr);
}

// --- properties ---

int TGamePicture::CellCount() const {
    return GetMaster()->FCellCount;
}

void TGamePicture::SetCellCount(int Value) {
    TGamePicture* m = GetMaster();
    // Zero is refused because it is the divisor below.
    if (Value == 0 || Value == m->FCellCount) return;
    // Lays the cells out as one row over the full image height: 128 by 32 with a count of 4 gives
    // cells of 32 by 32. A remainder stays unused, as 130 also gives 32.
    m->SetCellWidth(m->FPicture->Width() / Value);
    m->SetCellHeight(m->FPicture->Height());
    m->UpdateTransparentColor();
    // The master's handlers are called, but the sender is the picture that was written to.
    m->NotifyChange(this, pcChange);
}

int TGamePicture::CellHeight() const {
    return GetMaster()->FCellHeight;
}

void TGamePicture::SetCellHeight(int Value) {
    TGamePicture* m = GetMaster();
    if (Value == m->FCellHeight) return;
    m->FCellHeight = Value;
    m->cellsChanged(this);
}

int TGamePicture::CellSkipHeight() const {
    return GetMaster()->FCellSkipHeight;
}

void TGamePicture::SetCellSkipHeight(int Value) {
    TGamePicture* m = GetMaster();
    if (Value == m->FCellSkipHeight) return;
    m->FCellSkipHeight = Value;
    m->cellsChanged(this);
}

int TGamePicture::CellSkipWidth() const {
    return GetMaster()->FCellSkipWidth;
}

void TGamePicture::SetCellSkipWidth(int Value) {
    TGamePicture* m = GetMaster();
    if (Value == m->FCellSkipWidth) return;
    m->FCellSkipWidth = Value;
    m->cellsChanged(this);
}

int TGamePicture::CellWidth() const {
    return GetMaster()->FCellWidth;
}

void TGamePicture::SetCellWidth(int Value) {
    TGamePicture* m = GetMaster();
    if (Value == m->FCellWidth) return;
    m->FCellWidth = Value;
    m->BuildCells();
    m->NotifyChange(this, pcChange);
}

TPictureModes TGamePicture::Mode() const {
    return GetMaster()->FMode;
}

void TGamePicture::SetMode(TPictureModes Value) {
    TGamePicture* m = GetMaster();
    if (Value == m->FMode) return;
    m->FMode = Value;
    m->cellsChanged(this);
}

// Runs on the master; Written is the picture whose setter was called and becomes the sender.
// Handlers come last, so they find the new cells and key.
void TGamePicture::cellsChanged(TGamePicture* Written) {
    UpdateTransparentColor();
    BuildCells();
    NotifyChange(Written, pcChange);
}

TPictureHotSpot* TGamePicture::HotSpot() const {
    return GetMaster()->FHotSpot.get();
}

void TGamePicture::SetHotSpot(TPictureHotSpot* Value) {
    GetMaster()->FHotSpot->Assign(Value);
}

TPicMemoryTypes TGamePicture::MemoryType() const {
    return GetMaster()->FMemoryType;
}

void TGamePicture::SetMemoryType(TPicMemoryTypes Value) {
    TGamePicture* m = GetMaster();
    if (Value == m->FMemoryType) return;
    m->FMemoryType = Value;
    // Without a surface the value is only stored, and no handler is called.
    if (!m->FSurface) return;
    m->FSurface->SetMemoryType(Value);
    // Reloading needs both an image and a ready screen; otherwise the surface just keeps the new
    // type.
    if (m->FPicture->Graphic() && m->screenReady()) {
        m->FSurface->LoadFromGraphic(m->FPicture->Graphic());
        // The reload made a new surface without key.
        m->UpdateTransparentColor();
    }
    m->NotifyChange(this, pcChange);
}

TPicture* TGamePicture::Picture() const {
    return GetMaster()->FPicture.get();
}

void TGamePicture::SetPicture(TPicture* Value) {
    GetMaster()->FPicture->Assign(Value);
}

void TGamePicture::SetSource(TFileSource* Value) {
    // The source is each picture's own and does not go through the master.
    FSource->Assign(Value);
}

int TGamePicture::TimePerFrame() const {
    return GetMaster()->FTimePerFrame;
}

void TGamePicture::SetTimePerFrame(int Value) {
    GetMaster()->FTimePerFrame = Value;
}

bool TGamePicture::Transparent() const {
    return GetMaster()->FTransparent;
}

void TGamePicture::SetTransparent(bool Value) {
    TGamePicture* m = GetMaster();
    if (Value == m->FTransparent) return;
    m->FTransparent = Value;
    // Only the handlers are told; the key colour is not worked out again.
    m->NotifyChange(this, pcChange);
}

TColor TGamePicture::TransparentColor() const {
    return GetMaster()->FTransparentColor;
}

void TGamePicture::SetTransparentColor(TColor Value) {
    TGamePicture* m = GetMaster();
    if (Value == m->FTransparentColor) return;
    m->FTransparentColor = Value;
    m->UpdateTransparentColor();
    m->NotifyChange(this, pcChange);
}

TTransparentMode TGamePicture::TransparentMode() const {
    return GetMaster()->FTransparentMode;
}

void TGamePicture::SetTransparentMode(TTransparentMode Value) {
    TGamePicture* m = GetMaster();
    if (Value == m->FTransparentMode) return;
    m->FTransparentMode = Value;
    m->UpdateTransparentColor();
    m->NotifyChange(this, pcChange);
}

TNotifyEvent TGamePicture::OnChange() const {
    return GetMaster()->FOnChange;
}

void TGamePicture::SetOnChange(TNotifyEvent Value) {
    GetMaster()->FOnChange = Value;
}

TNotifyEvent TGamePicture::OnInitialized() const {
    return GetMaster()->FOnInitialized;
}

void TGamePicture::SetOnInitialized(TNotifyEvent Value) {
    GetMaster()->FOnInitialized = Value;
}

TColor TGamePicture::KeyColor() const {
    return GetMaster()->FKeyColor;
}

TDirectDrawSurface* TGamePicture::Surface() const {
    return GetMaster()->FSurface.get();
}

TGraphic* TGamePicture::Graphic() const {
    return GetMaster()->FPicture->Graphic();
}

int TGamePicture::Width() const {
    return GetMaster()->ownWidth();
}

int TGamePicture::Height() const {
    return GetMaster()->ownHeight();
}

int TGamePicture::ownWidth() const {
    // Reads this picture's own fields, so Width calls it on the master. An image 128 wide with
    // cells of 32 gives 128 in pmSimple and 32 in the other modes.
    return FMode == pmSimple ? FPicture->Width() : FCellWidth;
}

int TGamePicture::ownHeight() const {
    return FMode == pmSimple ? FPicture->Height() : FCellHeight;
}

// --- copies ---

void TGamePicture::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TGamePicture*>(Source);
    if (!other) {
        TPersistent::Assign(Source);
        return;
    }
    TGamePicture* from = other->GetMaster();
    TGamePicture* m = GetMaster();
    // Copied from the given picture itself, not its master, and before the early return, so two
    // pictures that share a master still pass it on.
    FSource->Assign(other->FSource.get());
    // Both share one set of data already, so there is nothing more to copy.
    if (from == m) return;
    // The fields are written directly, not through the setters, so no handler sees a half-copied
    // picture. Handlers and events are not copied.
    m->FMode = from->FMode;
    m->FCellWidth = from->FCellWidth;
    m->FCellHeight = from->FCellHeight;
    m->FCellSkipWidth = from->FCellSkipWidth;
    m->FCellSkipHeight = from->FCellSkipHeight;
    m->FHotSpot->FCentered = from->FHotSpot->FCentered;
    m->FHotSpot->FX = from->FHotSpot->FX;
    m->FHotSpot->FY = from->FHotSpot->FY;
    m->FMemoryType = from->FMemoryType;
    m->FTimePerFrame = from->FTimePerFrame;
    m->FTransparent = from->FTransparent;
    m->FTransparentColor = from->FTransparentColor;
    m->FTransparentMode = from->FTransparentMode;
    // The new image runs the change sequence: cells, key, surface and handlers follow it.
    m->FPicture->Assign(from->FPicture.get());
}
