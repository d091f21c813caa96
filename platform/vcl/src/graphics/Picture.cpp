/*
 * Owns at most one graphic for a picture and chooses the class to load a file with by its
 * extension. A new graphic, whether copied, taken over, loaded or made on demand, enters through
 * hold, which hooks its change event, frees the old one and reports the change. The extension
 * lookup reads a process-wide table that RegisterFileFormat and UnregisterGraphicClass edit.
 */
#include "vcl/Exceptions.h"
#include "vcl/Graphics.h"
#include "vcl/Jpeg.h"
#include "vcl/SysUtils.h"

#include <algorithm>
#include <vector>

namespace standin::vcl {
namespace {

struct TFileFormat {
    std::string extension; // lower case, without the dot
    std::string description;
    TGraphicClass graphicClass;
};

// The registered formats, oldest first: the units' own, for the process and not for a machine.
// Made on first use and never freed, so that units may unregister while the program's statics
// are torn down.
std::vector<TFileFormat>& fileFormats() {
    static auto* formats = new std::vector<TFileFormat>{
        {"bmp", "Bitmaps", TGraphicClass::Of<TBitmap>()},
        {"jpg", "JPEG Image File", TGraphicClass::Of<TJPEGImage>()},
        {"jpeg", "JPEG Image File", TGraphicClass::Of<TJPEGImage>()},
    };
    return *formats;
}

} // namespace

void TGraphic::LoadFromFile(const std::string& FileName) {
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&stream);
}

void TGraphic::SaveToFile(const std::string& FileName) {
    TFileStream stream(FileName, fmCreate);
    SaveToStream(&stream);
}

void TGraphic::Changed(TObject*) {
    // Set before the handler runs, so the handler already sees the graphic as modified.
    FModified = true;
    if (FOnChange) FOnChange(this);
}

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

// The event is hooked before the move, which leaves the parameter empty. The assignment destroys
// the former graphic, so pointers got earlier from Graphic or Bitmap die here. Null empties the
// picture and is reported as a change too.
void TPicture::hold(std::unique_ptr<TGraphic> graphic) {
    if (graphic) graphic->SetOnChange(Bind<&TPicture::Changed>(this));
    FGraphic = std::move(graphic);
    Changed(this);
}

// The copy is complete before hold frees the old graphic, so Value may be the picture's own
// graphic, and an Assign that throws leaves the picture as it was.
void TPicture::SetGraphic(TGraphic* Value) {
    std::unique_ptr<TGraphic> copy;
    if (Value) {
        copy.reset(Value->GraphicClass().Create());
        copy->Assign(Value);
    }
    hold(std::move(copy));
}

void TPicture::TakeGraphic(TGraphic* Value) {
    // Taking the held graphic again would give it two owners and destroy it in hold.
    if (Value == FGraphic.get()) return;
    hold(std::unique_ptr<TGraphic>(Value));
}

// Asking can change the picture: an empty one, or one with another kind of graphic, gets a new
// bitmap and fires the change event.
TBitmap* TPicture::Bitmap() {
    if (!dynamic_cast<TBitmap*>(FGraphic.get())) hold(std::make_unique<TBitmap>());
    return static_cast<TBitmap*>(FGraphic.get());
}

void TPicture::LoadFromFile(const std::string& FileName) {
    std::string extension = LowerCase(ExtractFileExt(FileName));
    if (!extension.empty()) extension.erase(0, 1);
    const auto& formats = fileFormats();
    // Searched from the newest, so a later registration of "bmp" hides the built-in one, which
    // shows again once that class is unregistered.
    const auto found = std::find_if(formats.rbegin(), formats.rend(),
                                    [&](const TFileFormat& f) { return f.extension == extension; });
    if (found == formats.rend()) throw EInvalidGraphic(SUnknownExtension, {extension});
    std::unique_ptr<TGraphic> graphic(found->graphicClass.Create());
    // Loaded before hold, so a failed load keeps the former graphic.
    graphic->LoadFromFile(FileName);
    hold(std::move(graphic));
}

void TPicture::SaveToFile(const std::string& FileName) {
    if (FGraphic) FGraphic->SaveToFile(FileName);
}

void TPicture::Assign(TPersistent* Source) {
    if (!Source)
        SetGraphic(nullptr);
    else if (auto* picture = dynamic_cast<TPicture*>(Source))
        SetGraphic(picture->Graphic());
    else if (auto* graphic = dynamic_cast<TGraphic*>(Source))
        SetGraphic(graphic);
    else
        TPersistent::Assign(Source);
}

void TPicture::AssignTo(TPersistent* Dest) {
    if (auto* graphic = dynamic_cast<TGraphic*>(Dest))
        graphic->Assign(FGraphic.get());
    else
        TPersistent::AssignTo(Dest);
}

void TPicture::Changed(TObject*) {
    if (FOnChange) FOnChange(this);
}

void TPicture::RegisterFileFormat(const std::string& AExtension, const std::string& ADescription,
                                  TGraphicClass AGraphicClass) {
    // ".PNG" and "png" are both stored as "png", the form LoadFromFile looks up.
    std::string extension = LowerCase(AExtension);
    if (!extension.empty() && extension[0] == '.') extension.erase(0, 1);
    fileFormats().push_back({extension, ADescription, AGraphicClass});
}

void TPicture::UnregisterGraphicClass(TGraphicClass AClass) {
    // Removes each extension of the class: for TJPEGImage both "jpg" and "jpeg" go.
    std::erase_if(fileFormats(), [&](const TFileFormat& f) { return f.graphicClass == AClass; });
}

} // namespace standin::vcl
