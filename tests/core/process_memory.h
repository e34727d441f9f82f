#pragma once
// This process's resident memory, from /proc/self, for the tests and
// benchmarks that check what a piece of work holds at its peak.

#include <fstream>
#include <string>

namespace frangeur {

// A value of /proc/self/status in kB ("VmRSS", "VmHWM"), -1 when missing.
inline long statusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
    return -1;
}

// Lowers the resident high-water mark to the present memory, so that what
// came before does not hide what comes next. False where the system does not
// allow it.
inline bool resetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

} // namespace frangeur
