#pragma once

#include <QtGlobal>

#include <cstdint>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace forms {

// The system's memory pages: their size, and addresses rounded to their boundaries.
inline std::uintptr_t pageSize()
{
#ifdef Q_OS_UNIX
    static const auto size = std::uintptr_t(sysconf(_SC_PAGESIZE));
    return size;
#else
    return 4096;
#endif
}

// The start of the page that holds p.
inline std::uintptr_t pageBelow(const void* p)
{
    return std::uintptr_t(p) & ~(pageSize() - 1);
}

// The start of the first page that begins at p or after it.
inline std::uintptr_t pageAbove(const void* p)
{
    return (std::uintptr_t(p) + pageSize() - 1) & ~(pageSize() - 1);
}

} // namespace forms
