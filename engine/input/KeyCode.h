#pragma once

#include "engine/core/Fields.h"
#include "engine/input/Key.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace eng {

// Every key with the number scene data stores for it. The numbers are part of the scene-data contract and never
// change; keys are named as input scripts name them (KeyName), so "keyCode": "Space" in a scene and
// {"key":"Space"} in a script are the same key. Codes of characters typed with a modifier ("!", "(") are not
// listed: a code names a key's position, as Key does.
// clang-format off
#define ENG_INPUT_KEY_CODES(ENTRY)                                                                                    \
    ENTRY(Backspace, 8) ENTRY(Tab, 9) ENTRY(Return, 13) ENTRY(Pause, 19) ENTRY(Escape, 27) ENTRY(Space, 32)           \
    ENTRY(Quote, 39) ENTRY(Comma, 44) ENTRY(Minus, 45) ENTRY(Period, 46) ENTRY(Slash, 47) ENTRY(Digit0, 48)           \
    ENTRY(Digit1, 49) ENTRY(Digit2, 50) ENTRY(Digit3, 51) ENTRY(Digit4, 52) ENTRY(Digit5, 53) ENTRY(Digit6, 54)       \
    ENTRY(Digit7, 55) ENTRY(Digit8, 56) ENTRY(Digit9, 57) ENTRY(Semicolon, 59) ENTRY(Equals, 61)                      \
    ENTRY(LeftBracket, 91) ENTRY(Backslash, 92) ENTRY(RightBracket, 93) ENTRY(BackQuote, 96) ENTRY(A, 97)             \
    ENTRY(B, 98) ENTRY(C, 99) ENTRY(D, 100) ENTRY(E, 101) ENTRY(F, 102) ENTRY(G, 103) ENTRY(H, 104) ENTRY(I, 105)     \
    ENTRY(J, 106) ENTRY(K, 107) ENTRY(L, 108) ENTRY(M, 109) ENTRY(N, 110) ENTRY(O, 111) ENTRY(P, 112) ENTRY(Q, 113)   \
    ENTRY(R, 114) ENTRY(S, 115) ENTRY(T, 116) ENTRY(U, 117) ENTRY(V, 118) ENTRY(W, 119) ENTRY(X, 120) ENTRY(Y, 121)   \
    ENTRY(Z, 122) ENTRY(Delete, 127) ENTRY(Keypad0, 256) ENTRY(Keypad1, 257) ENTRY(Keypad2, 258) ENTRY(Keypad3, 259)  \
    ENTRY(Keypad4, 260) ENTRY(Keypad5, 261) ENTRY(Keypad6, 262) ENTRY(Keypad7, 263) ENTRY(Keypad8, 264)               \
    ENTRY(Keypad9, 265) ENTRY(KeypadPeriod, 266) ENTRY(KeypadDivide, 267) ENTRY(KeypadMultiply, 268)                  \
    ENTRY(KeypadMinus, 269) ENTRY(KeypadPlus, 270) ENTRY(KeypadEnter, 271) ENTRY(KeypadEquals, 272) ENTRY(Up, 273)    \
    ENTRY(Down, 274) ENTRY(Right, 275) ENTRY(Left, 276) ENTRY(Insert, 277) ENTRY(Home, 278) ENTRY(End, 279)           \
    ENTRY(PageUp, 280) ENTRY(PageDown, 281) ENTRY(F1, 282) ENTRY(F2, 283) ENTRY(F3, 284) ENTRY(F4, 285)               \
    ENTRY(F5, 286) ENTRY(F6, 287) ENTRY(F7, 288) ENTRY(F8, 289) ENTRY(F9, 290) ENTRY(F10, 291) ENTRY(F11, 292)        \
    ENTRY(F12, 293) ENTRY(F13, 294) ENTRY(F14, 295) ENTRY(F15, 296) ENTRY(NumLock, 300) ENTRY(CapsLock, 301)          \
    ENTRY(ScrollLock, 302) ENTRY(RightShift, 303) ENTRY(LeftShift, 304) ENTRY(RightControl, 305)                      \
    ENTRY(LeftControl, 306) ENTRY(RightAlt, 307) ENTRY(LeftAlt, 308) ENTRY(RightCommand, 309)                         \
    ENTRY(LeftCommand, 310) ENTRY(Print, 316) ENTRY(Menu, 319)
// The mouse buttons' codes, from the left button's up: button n is MOUSE_BUTTON_CODE_BASE + n.
#define ENG_INPUT_MOUSE_CODES(ENTRY)                                                                                  \
    ENTRY(MouseLeft, 323, "MouseLeft") ENTRY(MouseRight, 324, "MouseRight") ENTRY(MouseMiddle, 325, "MouseMiddle")    \
    ENTRY(MouseBack, 326, "MouseBack") ENTRY(MouseForward, 327, "MouseForward")
// clang-format on

/// A key or mouse button as scene data stores it: an igniter's `keyCode`, a character's jump key. Input reads
/// one with GetKey, GetKeyDown and GetKeyUp; the mouse buttons' codes read the buttons (MouseLeft is button 0).
// clang-format off
enum class KeyCode : std::int32_t {
    None = 0,
#define ENG_INPUT_KEY_CODE_ENUM(id, code) id = (code),
    ENG_INPUT_KEY_CODES(ENG_INPUT_KEY_CODE_ENUM)
#undef ENG_INPUT_KEY_CODE_ENUM
#define ENG_INPUT_MOUSE_CODE_ENUM(id, code, text) id = (code),
    ENG_INPUT_MOUSE_CODES(ENG_INPUT_MOUSE_CODE_ENUM)
#undef ENG_INPUT_MOUSE_CODE_ENUM
};
// clang-format on

/// The code of mouse button 0; button n has this plus n.
inline constexpr std::int32_t MOUSE_BUTTON_CODE_BASE = 323;
/// Mouse buttons that have a code (0 left, 1 right, 2 middle, 3 back, 4 forward).
inline constexpr int MOUSE_BUTTON_CODE_COUNT = 5;

/// The key a code stands for; none for KeyCode::None, the mouse buttons and numbers that are no code.
std::optional<Key> KeyOfCode(KeyCode code);
/// The code of a key; KeyCode::None for Key::None and values out of range.
KeyCode CodeOfKey(Key key);
/// The mouse button a code stands for (0 left, 1 right, 2 middle, 3 and 4 the side buttons); -1 for other codes.
int MouseButtonOfCode(KeyCode code);

/// The code's name in scene data: the key's name as KeyName writes it ("Space", "E", "0", "Left"), "MouseLeft"
/// and the like for the mouse buttons, "None" for None; empty for numbers that are no code.
std::string_view KeyCodeName(KeyCode code);
/// The code of that name, exactly as KeyCodeName writes it ("None" included); none for any other text.
std::optional<KeyCode> ParseKeyCode(std::string_view name);

} // namespace eng

/// Scene files name codes as KeyCodeName does; the enumeration is called "KeyCode".
template <> const eng::EnumInfo& eng::EnumOf<eng::KeyCode>();
