/*
 * Gives the class library one exception root that carries its message as an owned string, a family
 * of empty subclasses that differ only in type, and the fixed texts they are raised with. A
 * thrower picks a class for the handler to catch and a text for the user to read; where the text
 * has specifiers, the formatting constructor fills them in through Format. Nothing ties a text to
 * a class, so that pairing is up to the code that throws.
 */
#pragma once
// The class library's exceptions: a message text each, fixed English texts for its own errors.
#include "vcl/Format.h"

#include <exception>
#include <string>

namespace standin::vcl {

class Exception : public std::exception {
public:
    explicit Exception(std::string Msg) : message_(std::move(Msg)) {}
    // The formatted result is stored in the exception, so text arguments, which TVarRec holds only
    // as views, need to live just until construction ends. EListError(SListIndexError, {5})
    // carries "List index out of bounds (5)". When an argument is missing or of the wrong kind,
    // Format raises EConvertError and that leaves here in place of the intended exception.
    Exception(std::string_view Fmt, std::initializer_list<TVarRec> Args)
        : message_(Format(Fmt, Args)) {}

    const std::string& Message() const { return message_; }
    void SetMessage(std::string Value) { message_ = std::move(Value); }
    // The pointer is into message_, so it holds only until SetMessage or the end of the exception.
    const char* what() const noexcept override { return message_.c_str(); }
    // The most derived class's name, "EFOpenError".
    std::string ClassName() const;

private:
    std::string message_;
};

// Inheriting the base's constructors gives a new class both the plain and the formatting form. The
// closing semicolon is left to the place of use.
#define VCL_EXCEPTION(Name, Base)                                                                  \
    class Name : public Base {                                                                     \
    public:                                                                                        \
        using Base::Base;                                                                          \
    }

VCL_EXCEPTION(EConvertError, Exception);
VCL_EXCEPTION(EListError, Exception);
VCL_EXCEPTION(EComponentError, Exception);
// A handler for EStreamError also catches the four classes derived from it below, so handlers for
// those must come first.
VCL_EXCEPTION(EStreamError, Exception);
VCL_EXCEPTION(EFCreateError, EStreamError);
VCL_EXCEPTION(EFOpenError, EStreamError);
VCL_EXCEPTION(EReadError, EStreamError);
VCL_EXCEPTION(EWriteError, EStreamError);
VCL_EXCEPTION(EInvalidGraphic, Exception);
VCL_EXCEPTION(EInvalidOperation, Exception);
VCL_EXCEPTION(EOutOfResources, Exception);
VCL_EXCEPTION(EOSError, Exception);

#undef VCL_EXCEPTION

// The texts of the class library's own errors.
inline constexpr const char* SAssignError = "Cannot assign a %s to a %s";
inline constexpr const char* SListIndexError = "List index out of bounds (%d)";
inline constexpr const char* SListCapacityError = "List capacity out of bounds (%d)";
inline constexpr const char* SFCreateError = "Cannot create file %s";
inline constexpr const char* SFOpenError = "Cannot open file %s";
inline constexpr const char* SReadError = "Stream read error";
inline constexpr const char* SWriteError = "Stream write error";
inline constexpr const char* SMemoryStreamError = "Out of memory while expanding memory stream";
inline constexpr const char* SDuplicateName = "A component named %s already exists";
inline constexpr const char* SInvalidName = "'%s' is not a valid component name";
inline constexpr const char* SInvalidFormat = "Format '%s' invalid or incompatible with argument";
inline constexpr const char* SArgumentMissing = "No argument for format '%s'";
inline constexpr const char* SNoCanvasHandle = "Canvas does not allow drawing";
inline constexpr const char* SInvalidBitmap = "Bitmap image is not valid";
// The dot is part of the text: pass "bmp", not ".bmp", to get "(.bmp)".
inline constexpr const char* SUnknownExtension = "Unknown picture file extension (.%s)";
inline constexpr const char* SJpegError = "JPEG error: %s";
inline constexpr const char* SChangeJpegSize = "Cannot change the size of a JPEG image";
inline constexpr const char* SOutOfResources = "Out of system resources";
inline constexpr const char* SWindowError = "Error creating window (system error %d)";
inline constexpr const char* SWindowClassError = "Error creating window class (system error %d)";
inline constexpr const char* SControlParentSetToSelf = "A control cannot have itself as its parent";
inline constexpr const char* SParentRequired = "Control '%s' has no parent window";
inline constexpr const char* SCannotShowModal = "Cannot make a visible window modal";
inline constexpr const char* SImageIndexError = "Invalid image list index (%d)";
// Width comes first: {16, 32} reads "16 pixels wide and 32 pixels high".
inline constexpr const char* SImageSizeError = "Image is not %d pixels wide and %d pixels high";

} // namespace standin::vcl
