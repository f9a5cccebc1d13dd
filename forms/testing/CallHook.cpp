/*
 * Swaps parts of a runtime for a test's own; the hook is kept by pointer, so it must outlive its
 * use.
 */
#include "CallHook.h"

#include "../Runtime.h"

namespace forms::testing {

void Access::installCallHook(Runtime& runtime, CallHook* hook)
{
    runtime.hook_ = hook;
}

void Access::replaceErrorBox(Runtime& runtime, std::function<void(const QString&)> box)
{
    runtime.errorBox_ = std::move(box);
}

void Access::replaceExit(Runtime& runtime, std::function<void(int)> exit)
{
    runtime.exit_ = std::move(exit);
}

} // namespace forms::testing
