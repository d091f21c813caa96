#pragma once
// The errors the DirectDraw wrappers and display settings raise (the screen's own are with it).
#include <vcl/Exceptions.h>

#define GRAPHICS_EXCEPTION(Name)                                                                   \
    class Name : public standin::vcl::Exception {                                                  \
    public:                                                                                        \
        using standin::vcl::Exception::Exception;                                                  \
    }

GRAPHICS_EXCEPTION(EDirectDrawError);
GRAPHICS_EXCEPTION(ECannotCreateError);
GRAPHICS_EXCEPTION(EDirectDrawPaletteError);
GRAPHICS_EXCEPTION(EDirectDrawClipperError);

#undef GRAPHICS_EXCEPTION

// "Unable to create %s object.", formatted with the object's name.
inline constexpr const char* SCannotCreate = "Unable to create %s object.";
