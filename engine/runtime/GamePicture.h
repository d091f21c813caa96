#pragma once
// The engine's pictures: one image divided into a table of cells, with a hot spot, a colour key
// and a requested memory placement, held on the display side in a surface of its own that the
// picture makes, fills, restores and frees as a listener of the game screen. A picture may load
// its image from an entry of a packed library, and may show and edit the data of a master
// picture instead of its own.
#include "FileLib.h"

#include <DirectDrawSurface.h>
#include <GameScreen.h>

#include <vcl/Classes.h>
#include <vcl/Graphics.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TGamePicture;

// How the image is divided: one cell of the whole image, a grid of cells, or a grid that sprites
// play by time.
enum class TPictureModes : uint8_t { pmSimple, pmMulti, pmAnimation };
using enum TPictureModes;

// What a change handler is told. pcChange: content, cells, placement or transparency changed
// (also sent once to a handler when it is added); pcDestroy: the picture is being destroyed;
// pcMasterChange: the picture's data now comes from the picture passed along; pcInitialize: the
// picture's surface was made and filled.
enum class TPictureChange : uint8_t { pcChange, pcDestroy, pcMasterChange, pcInitialize };
using enum TPictureChange;

using TPictureChangeHandler =
    standin::vcl::TMethodEvent<void(TGamePicture* Picture, TPictureChange Change)>;

// The point of a picture placed at a drawing position: the picture's centre, or a fixed point.
class TPictureHotSpot : public standin::vcl::TPersistent {
public:
    explicit TPictureHotSpot(TGamePicture* Picture);

    // Centered: half the picture's Width and Height, rounded toward zero.
    int EffectiveX() const;
    int EffectiveY() const;

    // A changed value runs the owning picture's change sequence; an equal one does nothing.
    bool Centered() const { return FCentered; }
    void SetCentered(bool Value);
    int X() const { return FX; }
    void SetX(int Value);
    int Y() const { return FY; }
    void SetY(int Value);

    // From another hot spot: Centered, X and Y through their writes.
    void Assign(standin::vcl::TPersistent* Source) override;

private:
    friend class TGamePicture;
    bool FCentered = false;
    int FX = 0;
    int FY = 0;
    TGamePicture* FPicture;
};

class TGamePicture : public standin::vcl::TPersistent {
public:
    // Joins GamePictureList and, when a game screen exists, registers with it.
    TGamePicture();
    // Leaves the list and its screen, lets go of its master, tells its handlers pcDestroy.
    ~TGamePicture() override;

    // Every property below but Source reads and writes the master's data (GetMaster).
    int CellCount() const;
    // 0 or the current count: nothing. Else cells of (image width div Value) by the image height.
    void SetCellCount(int Value);
    int CellHeight() const;
    void SetCellHeight(int Value);
    int CellSkipHeight() const;
    void SetCellSkipHeight(int Value);
    int CellSkipWidth() const;
    void SetCellSkipWidth(int Value);
    int CellWidth() const;
    void SetCellWidth(int Value);
    TPictureHotSpot* HotSpot() const;
    void SetHotSpot(TPictureHotSpot* Value);
    // A change moves an existing surface to the other memory and refills it.
    TPicMemoryTypes MemoryType() const;
    void SetMemoryType(TPicMemoryTypes Value);
    TPictureModes Mode() const;
    void SetMode(TPictureModes Value);
    // Writing copies the given picture's graphic, which runs the change sequence.
    standin::vcl::TPicture* Picture() const;
    void SetPicture(standin::vcl::TPicture* Value);
    // The picture's own packed entry (not the master's); read at the first screen initialization
    // that finds a library and an entry name, and never again.
    TFileSource* Source() const { return FSource.get(); }
    void SetSource(TFileSource* Value);
    // Milliseconds per animation cell.
    int TimePerFrame() const;
    void SetTimePerFrame(int Value);
    bool Transparent() const;
    void SetTransparent(bool Value);
    standin::vcl::TColor TransparentColor() const;
    void SetTransparentColor(standin::vcl::TColor Value);
    standin::vcl::TTransparentMode TransparentMode() const;
    void SetTransparentMode(standin::vcl::TTransparentMode Value);
    standin::vcl::TNotifyEvent OnChange() const;
    void SetOnChange(standin::vcl::TNotifyEvent Value);
    standin::vcl::TNotifyEvent OnInitialized() const;
    void SetOnInitialized(standin::vcl::TNotifyEvent Value);

    // The master, or this picture when it has none.
    TGamePicture* GetMaster() const;
    // Binds this picture to Value's data (nil: back to its own).
    void SetMaster(TGamePicture* Value);
    // The colour last applied as colour key.
    standin::vcl::TColor KeyColor() const;
    // Nil until the screen is initialized and after it is finalized.
    TDirectDrawSurface* Surface() const;
    // The image's graphic, nil when empty.
    standin::vcl::TGraphic* Graphic() const;
    // pmSimple: the image's size; otherwise the cell size.
    int Width() const;
    int Height() const;
    // The cell's rectangle in image coordinates; (0, 0, 0, 0) outside the table.
    void GetCellRect(int Index, standin::vcl::TRect& Rect) const;

    // Registers the listener with the default game screen ("No game screen created." without
    // one), then tells the handlers pcChange.
    void RegisterWithScreen();
    void ScreenNotify(TGameScreen* Screen, TScreenNotification Notification);

    // Replaces an equal handler, appends it and calls it at once with pcChange.
    void AddChangeHandler(TPictureChangeHandler Handler);
    // The first handler equal in code and object; nothing when absent.
    void RemoveChangeHandler(TPictureChangeHandler Handler);
    // Every handler, the last added first, with Sender as the picture argument.
    void NotifyChange(TGamePicture* Sender, TPictureChange Change);

    // One cell with the hot spot at (X, Y); nothing for an index outside the table.
    void Draw(TDirectDrawSurface* Dest, int X, int Y, int CellIndex);
    void DrawAlpha(TDirectDrawSurface* Dest, int X, int Y, int CellIndex, int Alpha);
    void DrawRotated(TDirectDrawSurface* Dest, int X, int Y, int CellIndex, double CenterX,
                     double CenterY, int Angle);
    void StretchDraw(TDirectDrawSurface* Dest, const standin::vcl::TRect& DestRect, int CellIndex);
    // Painting at design time: stretched over the canvas's clip rectangle, tiled over Rect,
    // centred in Rect, or with the hot spot at (X, Y).
    void DrawOnCanvas(standin::vcl::TCanvas* Canvas, const standin::vcl::TRect& Rect, int CellIndex,
                      int X, int Y, bool Stretch, bool Tile, bool Center);
    // One cell stretched into DestRect, the key colour black when Transparent.
    void DrawCellOnCanvas(standin::vcl::TCanvas* Canvas, int CellIndex,
                          const standin::vcl::TRect& DestRect);

    // Darkens the surface in place (0 unchanged, 256 black).
    virtual void Darken(int Level);
    // Refills the surface from the image.
    virtual void Reload();

    // From another game picture: its image, cells, hot spot, placement, timing, transparency
    // and source (not its master, surface, handlers or events). Anything else raises
    // EConvertError.
    void Assign(standin::vcl::TPersistent* Source) override;

private:
    friend class TPictureHotSpot;

    void PictureChanged(standin::vcl::TObject* Sender);
    void BuildCells();
    void UpdateTransparentColor();
    void SurfaceRecreated(standin::vcl::TObject* Sender);
    void MasterChanged(TGamePicture* Picture, TPictureChange Change);
    void LoadSourceEntry(const std::string& Name, standin::vcl::TStream* Stream);

    TScreenNotifyEvent listener();
    bool screenReady() const;
    bool screenInitialized() const;
    // This picture's own size, whatever its master.
    int ownWidth() const;
    int ownHeight() const;
    // After a write of the cell layout: key, cells, then the handlers told of Written.
    void cellsChanged(TGamePicture* Written);
    void loadSourceOnce();
    void ensureSurface(TGameScreen* Screen);
    void initializeSurface(TGameScreen* Screen);
    void restoreSurface();
    void freeSurface();
    void copyCell(standin::vcl::TCanvas* Canvas, int CellIndex, int PX, int PY);

    standin::vcl::TColor FKeyColor = standin::vcl::clBlack;
    TGamePicture* FMaster = nullptr;
    int FCellCount = 0;
    int FCellHeight = 0;
    std::vector<standin::vcl::TRect> FCells;
    int FCellSkipHeight = 0;
    int FCellSkipWidth = 0;
    int FCellWidth = 0;
    std::unique_ptr<TPictureHotSpot> FHotSpot;
    bool FSourceLoaded = false;
    TPictureModes FMode = pmSimple;
    TPicMemoryTypes FMemoryType = pmAuto;
    std::vector<TPictureChangeHandler> FChangeHandlers;
    standin::vcl::TNotifyEvent FOnChange;
    standin::vcl::TNotifyEvent FOnInitialized;
    std::unique_ptr<standin::vcl::TPicture> FPicture;
    std::unique_ptr<TFileSource> FSource;
    std::unique_ptr<TDirectDrawSurface> FSurface;
    int FTimePerFrame = 20;
    bool FTransparent = true;
    standin::vcl::TColor FTransparentColor = standin::vcl::clBlack;
    standin::vcl::TTransparentMode FTransparentMode = standin::vcl::tmAuto;
    // The screen the listener is registered with; cleared at its snDestroy.
    TGameScreen* FScreen = nullptr;
};

// Every live picture, in order of creation; a screen made after them registers them all.
standin::vcl::TList& GamePictureList();
// RegisterWithScreen for every picture of the list, first to last. Installed by the runtime's
// start-up as the screens' picture registration, which their Loaded calls.
void RegisterGamePictures();
