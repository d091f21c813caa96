/*
 * Turns a path lookup that finds no host path into an empty string.
 */
#include "HostFileName.h"

#include <kernel32/Paths.h>

namespace standin::vcl::detail {

std::string HostFileName(std::string_view FileName) {
    return standin::kernel32::hostPath(FileName).value_or(std::string());
}

} // namespace standin::vcl::detail
