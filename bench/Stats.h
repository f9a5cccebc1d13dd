#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

struct Summary {
    double median = 0;
    double q1 = 0;
    double q3 = 0;
    std::size_t count = 0;
};

inline double quantile(std::vector<double> v, double q)
{
    if (v.empty())
        return std::nan("");
    std::sort(v.begin(), v.end());
    const double pos = q * double(v.size() - 1);
    const auto lo = std::size_t(std::floor(pos));
    const auto hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (pos - double(lo));
}

inline Summary summarize(const std::vector<double>& v)
{
    return {quantile(v, 0.5), quantile(v, 0.25), quantile(v, 0.75), v.size()};
}

inline std::string number(double x)
{
    char buf[64];
    if (std::isnan(x))
        return "-";
    const double a = std::fabs(x);
    std::snprintf(buf, sizeof buf, a >= 1000 ? "%.0f" : a >= 10 ? "%.1f" : a >= 1 ? "%.2f" : "%.3f", x);
    return buf;
}

// One line of the table, tab-separated, read by run.sh:
// ROW  figure  unit  median  q1  q3  n  floor  floor-median  floor-q1  floor-q3  ratio  target
inline void printRow(const std::string& figure, const std::string& unit, const Summary& s, const std::string& floor,
                     const Summary& f, const std::string& target)
{
    // The ratio goes out unrounded: run.sh judges the target on it, and rounds it only to show it.
    const double ratio = f.median > 0 ? s.median / f.median : std::nan("");
    char exact[64];
    std::snprintf(exact, sizeof exact, "%.6g", ratio);
    std::printf("ROW\t%s\t%s\t%s\t%s\t%s\t%zu\t%s\t%s\t%s\t%s\t%s\t%s\n", figure.c_str(), unit.c_str(),
                number(s.median).c_str(), number(s.q1).c_str(), number(s.q3).c_str(), s.count, floor.c_str(),
                number(f.median).c_str(), number(f.q1).c_str(), number(f.q3).c_str(), std::isnan(ratio) ? "-" : exact,
                target.c_str());
    std::fflush(stdout);
}

} // namespace bench
