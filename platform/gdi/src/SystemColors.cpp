// The colour scheme of the desktop's windows and controls: grey faces, navy captions.
#include "SystemColors.h"
#include "Objects.h"

namespace standin::gdi {
namespace {

constexpr COLORREF kSysColors[kSysColorCount] = {
    RGB(200, 200, 200), // scroll bar
    RGB(0, 128, 128),   // desktop
    RGB(0, 0, 128),     // active caption
    RGB(128, 128, 128), // inactive caption
    RGB(192, 192, 192), // menu
    RGB(255, 255, 255), // window
    RGB(0, 0, 0),       // window frame
    RGB(0, 0, 0),       // menu text
    RGB(0, 0, 0),       // window text
    RGB(255, 255, 255), // caption text
    RGB(192, 192, 192), // active border
    RGB(192, 192, 192), // inactive border
    RGB(128, 128, 128), // application work space
    RGB(0, 0, 128),     // highlight
    RGB(255, 255, 255), // highlighted text
    RGB(192, 192, 192), // button face
    RGB(128, 128, 128), // button shadow
    RGB(128, 128, 128), // grey text
    RGB(0, 0, 0),       // button text
    RGB(192, 192, 192), // inactive caption text
    RGB(255, 255, 255), // button highlight
    RGB(0, 0, 0),       // 3D dark shadow
    RGB(224, 224, 224), // 3D light
    RGB(0, 0, 0),       // tool-tip text
    RGB(255, 255, 225), // tool-tip background
};

} // namespace

COLORREF sysColor(int index) {
    return index >= 0 && index < kSysColorCount ? kSysColors[index] : CLR_INVALID;
}

} // namespace standin::gdi

DWORD WINAPI GetSysColor(int nIndex) {
    const COLORREF c = standin::gdi::sysColor(nIndex);
    return c == CLR_INVALID ? 0 : c;
}

HBRUSH WINAPI GetSysColorBrush(int nIndex) {
    standin::gdi::Brush* brush = standin::gdi::HandleTable::instance().sysColorBrush(nIndex);
    return brush ? HBRUSH(brush->handle) : nullptr;
}
