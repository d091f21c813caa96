#pragma once
// Colours, fonts, pens and brushes; the canvas that draws with them on a device context; and the
// graphics: bitmaps, and the picture that holds a graphic of any registered file format.
#include "vcl/Classes.h"
#include "vcl/Types.h"

#include <wingdi.h>

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>

namespace standin::machine {
struct Image;
}

namespace standin::vcl {

// 0x00BBGGRR, or a system colour: 0x80000000 with the COLOR_ index in the low byte.
using TColor = int32_t;

inline constexpr TColor clSystemColor = TColor(0x80000000u);
inline constexpr TColor clScrollBar = clSystemColor | COLOR_SCROLLBAR;
inline constexpr TColor clBackground = clSystemColor | COLOR_BACKGROUND;
inline constexpr TColor clActiveCaption = clSystemColor | COLOR_ACTIVECAPTION;
inline constexpr TColor clInactiveCaption = clSystemColor | COLOR_INACTIVECAPTION;
inline constexpr TColor clMenu = clSystemColor | COLOR_MENU;
inline constexpr TColor clWindow = clSystemColor | COLOR_WINDOW;
inline constexpr TColor clWindowFrame = clSystemColor | COLOR_WINDOWFRAME;
inline constexpr TColor clMenuText = clSystemColor | COLOR_MENUTEXT;
inline constexpr TColor clWindowText = clSystemColor | COLOR_WINDOWTEXT;
inline constexpr TColor clCaptionText = clSystemColor | COLOR_CAPTIONTEXT;
inline constexpr TColor clHighlight = clSystemColor | COLOR_HIGHLIGHT;
inline constexpr TColor clHighlightText = clSystemColor | COLOR_HIGHLIGHTTEXT;
inline constexpr TColor clBtnFace = clSystemColor | COLOR_BTNFACE;
inline constexpr TColor clBtnShadow = clSystemColor | COLOR_BTNSHADOW;
inline constexpr TColor clGrayText = clSystemColor | COLOR_GRAYTEXT;
inline constexpr TColor clBtnText = clSystemColor | COLOR_BTNTEXT;
inline constexpr TColor clBtnHighlight = clSystemColor | COLOR_BTNHIGHLIGHT;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;

// Where a transparent graphic takes its key colour from: its own pixels, or a colour it is given.
enum class TTransparentMode : uint8_t { tmAuto, tmFixed };
using enum TTransparentMode;

// The COLORREF a colour stands for; system colours are looked up.
COLORREF ColorToRGB(TColor Color);

// A font, pen or brush: properties that make a GDI object, made when first asked for. A change
// fires OnChange before the old object is deleted, so that a canvas can let go of it first.
class TGraphicsObject : public TPersistent {
public:
    ~TGraphicsObject() override;
    TNotifyEvent OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = Value; }

protected:
    HGDIOBJ handle();
    void Changed();
    virtual HGDIOBJ createHandle() const = 0;

private:
    HGDIOBJ FHandle = nullptr;
    TNotifyEvent FOnChange;
};

enum class TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using enum TFontStyle;
using TFontStyles = TSet<TFontStyle, uint8_t>;
enum class TFontPitch { fpDefault, fpVariable, fpFixed };
using enum TFontPitch;

// Height is in pixels: negative for the height of the characters without the line spacing above
// them, positive for the whole cell. Size is in points at 96 pixels an inch.
class TFont : public TGraphicsObject {
public:
    TFont();
    HFONT Handle() { return HFONT(handle()); }

    const std::string& Name() const { return FName; }
    void SetName(const std::string& Value);
    int Height() const { return FHeight; }
    void SetHeight(int Value);
    int Size() const;
    void SetSize(int Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles Value);
    TFontPitch Pitch() const { return FPitch; }
    void SetPitch(TFontPitch Value);
    static constexpr int PixelsPerInch = 96;

    // From another font: every property, one change.
    void Assign(TPersistent* Source) override;

protected:
    HGDIOBJ createHandle() const override;

private:
    std::string FName = "Sans Serif";
    int FHeight = -11;
    TColor FColor = clWindowText;
    TFontStyles FStyle;
    TFontPitch FPitch = fpDefault;
};

enum class TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
using enum TPenStyle;

class TPen : public TGraphicsObject {
public:
    HPEN Handle() { return HPEN(handle()); }
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    int Width() const { return FWidth; }
    void SetWidth(int Value);
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle Value);
    void Assign(TPersistent* Source) override;

protected:
    HGDIOBJ createHandle() const override;

private:
    TColor FColor = clBlack;
    int FWidth = 1;
    TPenStyle FStyle = psSolid;
};

enum class TBrushStyle {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};
using enum TBrushStyle;

class TBrush : public TGraphicsObject {
public:
    HBRUSH Handle() { return HBRUSH(handle()); }
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle Value);
    void Assign(TPersistent* Source) override;

protected:
    HGDIOBJ createHandle() const override;

private:
    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
};

class TGraphic;
class TBitmap;

enum class TCanvasStateItem { csHandleValid, csFontValid, csPenValid, csBrushValid };
using enum TCanvasStateItem;
using TCanvasState = TSet<TCanvasStateItem, uint8_t>;

// Draws on a device context it is given (Handle) or takes when first needed: every drawing and
// measuring call that finds no handle asks CreateHandle, and raises EInvalidOperation "Canvas
// does not allow drawing" when there is still none. The font, pen and brush are selected into
// the context as a call needs them; changing them takes no handle.
class TCanvas : public TPersistent {
public:
    TCanvas();
    ~TCanvas() override;

    HDC Handle();
    // A new context, or none: the font, pen and brush are taken out of the old one first.
    void SetHandle(HDC Value);
    bool HandleAllocated() const { return FHandle != nullptr; }

    TFont* Font() const { return FFont.get(); }
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    TPen* Pen() const { return FPen.get(); }
    void SetPen(TPen* Value) { FPen->Assign(Value); }
    TBrush* Brush() const { return FBrush.get(); }
    void SetBrush(TBrush* Value) { FBrush->Assign(Value); }
    // The raster operation of CopyRect and of drawing bitmaps (SRCCOPY at first).
    DWORD CopyMode() const { return FCopyMode; }
    void SetCopyMode(DWORD Value) { FCopyMode = Value; }
    TPoint PenPos() const { return FPenPos; }

    void MoveTo(int X, int Y);
    void LineTo(int X, int Y);
    // Text at (X, Y) in the font; its background is the brush's colour, or left as it was with a
    // clear brush.
    void TextOut(int X, int Y, const std::string& Text);
    TSize TextExtent(const std::string& Text);
    int TextWidth(const std::string& Text) { return TextExtent(Text).cx; }
    int TextHeight(const std::string& Text) { return TextExtent(Text).cy; }
    void FillRect(const TRect& Rect);
    void FrameRect(const TRect& Rect);
    // Outlined with the pen and filled with the brush.
    void Rectangle(int X1, int Y1, int X2, int Y2);
    void Rectangle(const TRect& Rect) { Rectangle(Rect.left, Rect.top, Rect.right, Rect.bottom); }
    // A graphic at its own size with its top-left corner at (X, Y), or stretched into Rect. An
    // empty graphic draws nothing and asks for no handle.
    void Draw(int X, int Y, TGraphic* Graphic);
    void StretchDraw(const TRect& Rect, TGraphic* Graphic);
    // Source of Canvas into Dest of this canvas, stretched when the sizes differ.
    void CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source);
    // Source of Bitmap into Dest with the pixels of Color in the brush's colour.
    void BrushCopy(const TRect& Dest, TBitmap* Bitmap, const TRect& Source, TColor Color);
    // CLR_INVALID outside what the context draws on.
    TColor Pixels(int X, int Y);
    void SetPixels(int X, int Y, TColor Value);
    // The part of the context drawing reaches, in its coordinates.
    TRect ClipRect();

    // Fires after every drawing call.
    TNotifyEvent OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = Value; }

protected:
    // Called when a handle is needed and none is set: sets one with SetHandle when it can.
    virtual void CreateHandle() {}
    void RequiredState(TCanvasState ReqState);
    void Changed();

private:
    void deselect();
    void fontChanged(TObject*);
    void penChanged(TObject*);
    void brushChanged(TObject*);

    HDC FHandle = nullptr;
    TCanvasState FState;
    std::unique_ptr<TFont> FFont;
    std::unique_ptr<TPen> FPen;
    std::unique_ptr<TBrush> FBrush;
    DWORD FCopyMode = SRCCOPY;
    TPoint FPenPos{0, 0};
    TNotifyEvent FOnChange;
};

// The class of a graphic: makes new graphics of that class, as a virtual constructor does.
class TGraphicClass {
public:
    template <class T> static TGraphicClass Of() { return TGraphicClass(&make<T>, typeid(T)); }
    TGraphic* Create() const { return make_(); }
    friend bool operator==(const TGraphicClass& a, const TGraphicClass& b) {
        return *a.type_ == *b.type_;
    }

private:
    using Make = TGraphic* (*)();
    TGraphicClass(Make maker, const std::type_info& type) : make_(maker), type_(&type) {}
    template <class T> static TGraphic* make() { return new T; }
    Make make_;
    const std::type_info* type_;
};

// A picture of some kind that loads from and saves to streams and draws itself on a canvas.
class TGraphic : public TPersistent {
public:
    virtual bool Empty() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetWidth(int Value) = 0;
    virtual void SetHeight(int Value) = 0;
    // The class new copies of this graphic are made of.
    virtual TGraphicClass GraphicClass() const = 0;

    // Reads from the stream's position.
    virtual void LoadFromStream(TStream* Stream) = 0;
    virtual void SaveToStream(TStream* Stream) = 0;
    // The program's file names; EFOpenError / EFCreateError when the file cannot be opened.
    void LoadFromFile(const std::string& FileName);
    void SaveToFile(const std::string& FileName);

    bool Modified() const { return FModified; }
    void SetModified(bool Value) { FModified = Value; }
    // Fires on every change of the image.
    TNotifyEvent OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = Value; }

protected:
    friend class TCanvas;
    virtual void Draw(TCanvas* ACanvas, const TRect& Rect) = 0;
    virtual void Changed(TObject* Sender);

private:
    bool FModified = false;
    TNotifyEvent FOnChange;
};

enum class TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit };
using enum TPixelFormat;

class TBitmapCanvas;

// A device-independent bitmap with a canvas. Index formats take the colours of their depth (the
// system palette at 8 bits) unless a loaded file gives its own; pfDevice keeps 24 bits, so no
// colour of any display is lost. New pixels are black.
class TBitmap : public TGraphic {
public:
    TBitmap();
    ~TBitmap() override;

    // The bitmap's canvas, made on first use.
    TCanvas* Canvas();
    // The DIB section; null while the bitmap is empty.
    HBITMAP Handle() const { return FHandle; }

    bool Empty() const override { return FHandle == nullptr; }
    int Width() const override { return FWidth; }
    int Height() const override { return FHeight; }
    // New sizes keep the pixels that still fit; EOutOfResources "Out of system resources" for a
    // size beyond the largest bitmap.
    void SetWidth(int Value) override { SetSize(Value, FHeight); }
    void SetHeight(int Value) override { SetSize(FWidth, Value); }
    void SetSize(int AWidth, int AHeight);
    TPixelFormat PixelFormat() const { return FPixelFormat; }
    void SetPixelFormat(TPixelFormat Value);
    TGraphicClass GraphicClass() const override { return TGraphicClass::Of<TBitmap>(); }

    // A BMP file from the stream's position to its end; EInvalidGraphic "Bitmap image is not
    // valid" (the bitmap unchanged) for anything else.
    void LoadFromStream(TStream* Stream) override;
    // A bottom-up BMP file of the bitmap's depth (8 bits for 1 and 4).
    void SaveToStream(TStream* Stream) override;
    // From another bitmap: a copy of its pixels, colours and format; from none: empty.
    void Assign(TPersistent* Source) override;

protected:
    void Draw(TCanvas* ACanvas, const TRect& Rect) override;

private:
    friend class TBitmapCanvas;
    friend class TJPEGImage;
    // Replaces the pixels by a copy of image.
    void setImage(const machine::Image& image, TPixelFormat format);
    void replaceHandle(HBITMAP handle, int width, int height, TPixelFormat format);
    void canvasChanged(TObject*) { Changed(this); }

    HBITMAP FHandle = nullptr;
    int FWidth = 0;
    int FHeight = 0;
    TPixelFormat FPixelFormat = pfDevice;
    std::unique_ptr<TBitmapCanvas> FCanvas;
};

// Holds one graphic of any kind. Files load by their extension through the registered formats
// ("bmp", "jpg" and "jpeg" are known; other units register theirs). OnChange fires once for
// every change of the graphic: a new one, and every change the graphic itself reports.
class TPicture : public TPersistent {
public:
    TPicture();
    ~TPicture() override;

    TGraphic* Graphic() const { return FGraphic.get(); }
    // Holds a copy of Value (nothing for none).
    void SetGraphic(TGraphic* Value);
    // Holds Value itself, which it then owns.
    void TakeGraphic(TGraphic* Value);
    // The graphic as a bitmap; a graphic of another kind, or none, is replaced by an empty one.
    TBitmap* Bitmap();
    int Width() const { return FGraphic ? FGraphic->Width() : 0; }
    int Height() const { return FGraphic ? FGraphic->Height() : 0; }

    TNotifyEvent OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = Value; }

    // EInvalidGraphic "Unknown picture file extension (.<ext>)" when no format has the name's
    // extension; the graphic's own error for a missing or bad file. The old graphic stays then.
    void LoadFromFile(const std::string& FileName);
    void SaveToFile(const std::string& FileName);

    // From a picture or a graphic: a copy of the graphic; from none: empty.
    void Assign(TPersistent* Source) override;

    // Extensions compare without regard to case and without the dot; a later registration of an
    // extension wins.
    static void RegisterFileFormat(const std::string& AExtension, const std::string& ADescription,
                                   TGraphicClass AGraphicClass);
    static void UnregisterGraphicClass(TGraphicClass AClass);

protected:
    void AssignTo(TPersistent* Dest) override;
    virtual void Changed(TObject* Sender);

private:
    void hold(std::unique_ptr<TGraphic> graphic);

    std::unique_ptr<TGraphic> FGraphic;
    TNotifyEvent FOnChange;
};

} // namespace standin::vcl
