#pragma once
// Key codes the point-editing keys arrive with (the platform's virtual keys).

namespace frangeur::keys {

inline constexpr int Escape = 27;
inline constexpr int PageUp = 33;
inline constexpr int PageDown = 34;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int Delete = 46;
inline constexpr int KeypadPlus = 107;
inline constexpr int KeypadMinus = 109;

} // namespace frangeur::keys
