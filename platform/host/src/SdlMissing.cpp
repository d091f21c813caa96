// This program was built without SDL: only the headless host exists.
#include "host/Host.h"

namespace standin::host {

bool sdlBuilt() {
    return false;
}

std::unique_ptr<machine::HostPort> makeSdlHost(machine::Machine&) {
    return nullptr;
}

std::unique_ptr<MonitorWindow> makeSdlMonitorWindow(machine::Machine&, const std::string&, int,
                                                    int) {
    return nullptr;
}

} // namespace standin::host
