// This program was built without SDL: only the headless host exists.
#include "host/Host.h"

namespace host {

bool sdlBuilt() {
    return false;
}

std::unique_ptr<machine::HostPort> makeSdlHost(machine::Machine&) {
    return nullptr;
}

} // namespace host
