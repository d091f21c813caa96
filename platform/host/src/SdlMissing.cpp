// This program was built without SDL: only the headless host exists.
#include "host/Host.h"

namespace standin::host {

bool sdlBuilt() {
    return false;
}

std::unique_ptr<standin::machine::HostPort> makeSdlHost(standin::machine::Machine&) {
    return nullptr;
}

std::unique_ptr<MonitorWindow> makeSdlMonitorWindow(standin::machine::Machine&, const std::string&,
                                                    int, int) {
    return nullptr;
}

} // namespace standin::host
