#include "HostFileName.h"

#include <kernel32/Paths.h>

namespace vcl::detail {

std::string HostFileName(std::string_view FileName) {
    return standin::hostPath(FileName).value_or(std::string());
}

} // namespace vcl::detail
