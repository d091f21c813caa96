#include "HostFileName.h"

namespace vcl::detail {

std::string HostFileName(std::string_view FileName) {
    std::string path(FileName);
    if (path.size() >= 2 && path[1] == ':' && ((path[0] | 0x20) >= 'a' && (path[0] | 0x20) <= 'z'))
        path.erase(0, 2);
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

std::string ProgramFileName(std::string_view HostPath) {
    return std::string(HostPath);
}

} // namespace vcl::detail
