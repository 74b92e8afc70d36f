#include "engine/AppReq.h"

namespace {
AppReq* installed = nullptr;
}

AppReq* AppReq::current() { return installed; }

void AppReq::setCurrent(AppReq* requests) { installed = requests; }
