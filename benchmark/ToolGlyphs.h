#pragma once
// The toolbar's three glyphs, drawn here: save, about and quit.
#include <vcl/ImgList.h>

// Adds the three 16 x 16 glyphs to the list, in that order.
void AddToolGlyphs(standin::vcl::TCustomImageList* Images);
