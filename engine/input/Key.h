#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace eng {

// One table for the enumerators and their text, so the two cannot drift apart. Keys are only ever added at the end,
// and F13 follows F12, so ranges that are counted (letters, digits, F keys) stay contiguous.
// clang-format off
#define ENG_INPUT_KEYS(ENTRY)                                                                                         \
    ENTRY(A, "A") ENTRY(B, "B") ENTRY(C, "C") ENTRY(D, "D") ENTRY(E, "E") ENTRY(F, "F") ENTRY(G, "G") ENTRY(H, "H")   \
    ENTRY(I, "I") ENTRY(J, "J") ENTRY(K, "K") ENTRY(L, "L") ENTRY(M, "M") ENTRY(N, "N") ENTRY(O, "O") ENTRY(P, "P")   \
    ENTRY(Q, "Q") ENTRY(R, "R") ENTRY(S, "S") ENTRY(T, "T") ENTRY(U, "U") ENTRY(V, "V") ENTRY(W, "W") ENTRY(X, "X")   \
    ENTRY(Y, "Y") ENTRY(Z, "Z") ENTRY(Digit0, "0") ENTRY(Digit1, "1") ENTRY(Digit2, "2") ENTRY(Digit3, "3")           \
    ENTRY(Digit4, "4") ENTRY(Digit5, "5") ENTRY(Digit6, "6") ENTRY(Digit7, "7") ENTRY(Digit8, "8")                    \
    ENTRY(Digit9, "9") ENTRY(Space, "Space") ENTRY(Return, "Return") ENTRY(Escape, "Escape") ENTRY(Tab, "Tab")        \
    ENTRY(Backspace, "Backspace") ENTRY(Delete, "Delete") ENTRY(Insert, "Insert") ENTRY(Home, "Home")                 \
    ENTRY(End, "End") ENTRY(PageUp, "PageUp") ENTRY(PageDown, "PageDown") ENTRY(Left, "Left") ENTRY(Right, "Right")   \
    ENTRY(Up, "Up") ENTRY(Down, "Down") ENTRY(LeftShift, "LeftShift") ENTRY(RightShift, "RightShift")                 \
    ENTRY(LeftControl, "LeftControl") ENTRY(RightControl, "RightControl") ENTRY(LeftAlt, "LeftAlt")                   \
    ENTRY(RightAlt, "RightAlt") ENTRY(Minus, "Minus") ENTRY(Equals, "Equals") ENTRY(Comma, "Comma")                   \
    ENTRY(Period, "Period") ENTRY(Slash, "Slash") ENTRY(Semicolon, "Semicolon") ENTRY(Quote, "Quote")                 \
    ENTRY(LeftBracket, "LeftBracket") ENTRY(RightBracket, "RightBracket") ENTRY(Backslash, "Backslash")               \
    ENTRY(BackQuote, "BackQuote") ENTRY(F1, "F1") ENTRY(F2, "F2") ENTRY(F3, "F3") ENTRY(F4, "F4") ENTRY(F5, "F5")     \
    ENTRY(F6, "F6") ENTRY(F7, "F7") ENTRY(F8, "F8") ENTRY(F9, "F9") ENTRY(F10, "F10") ENTRY(F11, "F11")               \
    ENTRY(F12, "F12") ENTRY(F13, "F13") ENTRY(F14, "F14") ENTRY(F15, "F15") ENTRY(Keypad0, "Keypad0")                 \
    ENTRY(Keypad1, "Keypad1") ENTRY(Keypad2, "Keypad2") ENTRY(Keypad3, "Keypad3") ENTRY(Keypad4, "Keypad4")           \
    ENTRY(Keypad5, "Keypad5") ENTRY(Keypad6, "Keypad6") ENTRY(Keypad7, "Keypad7") ENTRY(Keypad8, "Keypad8")           \
    ENTRY(Keypad9, "Keypad9") ENTRY(KeypadPeriod, "KeypadPeriod") ENTRY(KeypadDivide, "KeypadDivide")                 \
    ENTRY(KeypadMultiply, "KeypadMultiply") ENTRY(KeypadMinus, "KeypadMinus") ENTRY(KeypadPlus, "KeypadPlus")         \
    ENTRY(KeypadEnter, "KeypadEnter") ENTRY(KeypadEquals, "KeypadEquals") ENTRY(CapsLock, "CapsLock")                 \
    ENTRY(NumLock, "NumLock") ENTRY(ScrollLock, "ScrollLock") ENTRY(Pause, "Pause") ENTRY(Print, "Print")             \
    ENTRY(Menu, "Menu") ENTRY(LeftCommand, "LeftCommand") ENTRY(RightCommand, "RightCommand")
// clang-format on

/// A keyboard key, named after what it is on a US layout (its position, not the character it types).
// clang-format off
enum class Key {
    None,
#define ENG_INPUT_KEY_ENUM(id, text) id,
    ENG_INPUT_KEYS(ENG_INPUT_KEY_ENUM)
#undef ENG_INPUT_KEY_ENUM
    Count
};
// clang-format on

/// Number of keys, None included: the size of a table indexed by Key.
inline constexpr std::size_t KEY_COUNT = static_cast<std::size_t>(Key::Count);

/// The key's name as input scripts write it ("A", "0", "Space", "LeftShift"); "None" for Key::None and for
/// values out of range.
std::string_view KeyName(Key key);

/// The key of that name, exactly as KeyName writes it (case-sensitive); none for any other text, "None"
/// included.
std::optional<Key> ParseKey(std::string_view name);

} // namespace eng
