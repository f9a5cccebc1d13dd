#pragma once

#include "../Call.h"

#include <QString>

#include <functional>

namespace forms {
class Runtime;
}

// Seams for tests: they see every call that the handlers make on the runtime, can make a chosen
// call fail, and replace the message box and the exit of the default error handling. The
// program's own code never includes this header.
namespace forms::testing {

class CallHook {
public:
    virtual ~CallHook() = default;
    // Asked before the call takes effect; true makes it fail with the runtime's error.
    virtual bool fails(const Call&) { return false; }
    // Told of every call, in order, the failing one included.
    virtual void observe(const Call&) { }
};

struct Access {
    static void installCallHook(Runtime& runtime, CallHook* hook);
    static void replaceErrorBox(Runtime& runtime, std::function<void(const QString& report)> box);
    static void replaceExit(Runtime& runtime, std::function<void(int status)> exit);
};

} // namespace forms::testing
