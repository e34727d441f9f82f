#pragma once
// The program's version, as the pages it prints and the files it writes say it.

namespace frangeur {

inline constexpr const char* kProgramVersion = "4.2";

} // namespace frangeur
