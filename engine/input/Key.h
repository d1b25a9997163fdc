#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace eng {

// One table for the enumerators and their text, so the two cannot drift apart.
// clang-format off
#define ENG_INPUT_KEYS(X)                                                                                             \
    X(A, "A") X(B, "B") X(C, "C") X(D, "D") X(E, "E") X(F, "F") X(G, "G") X(H, "H") X(I, "I") X(J, "J") X(K, "K")     \
    X(L, "L") X(M, "M") X(N, "N") X(O, "O") X(P, "P") X(Q, "Q") X(R, "R") X(S, "S") X(T, "T") X(U, "U") X(V, "V")     \
    X(W, "W") X(X, "X") X(Y, "Y") X(Z, "Z")                                                                           \
    X(Digit0, "0") X(Digit1, "1") X(Digit2, "2") X(Digit3, "3") X(Digit4, "4") X(Digit5, "5") X(Digit6, "6")          \
    X(Digit7, "7") X(Digit8, "8") X(Digit9, "9")                                                                      \
    X(Space, "Space") X(Return, "Return") X(Escape, "Escape") X(Tab, "Tab") X(Backspace, "Backspace")                 \
    X(Delete, "Delete") X(Insert, "Insert") X(Home, "Home") X(End, "End") X(PageUp, "PageUp")                         \
    X(PageDown, "PageDown") X(Left, "Left") X(Right, "Right") X(Up, "Up") X(Down, "Down")                             \
    X(LeftShift, "LeftShift") X(RightShift, "RightShift") X(LeftControl, "LeftControl")                               \
    X(RightControl, "RightControl") X(LeftAlt, "LeftAlt") X(RightAlt, "RightAlt")                                     \
    X(Minus, "Minus") X(Equals, "Equals") X(Comma, "Comma") X(Period, "Period") X(Slash, "Slash")                     \
    X(Semicolon, "Semicolon") X(Quote, "Quote") X(LeftBracket, "LeftBracket") X(RightBracket, "RightBracket")         \
    X(Backslash, "Backslash") X(BackQuote, "BackQuote")                                                               \
    X(F1, "F1") X(F2, "F2") X(F3, "F3") X(F4, "F4") X(F5, "F5") X(F6, "F6") X(F7, "F7") X(F8, "F8") X(F9, "F9")       \
    X(F10, "F10") X(F11, "F11") X(F12, "F12")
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
inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

/// The key's name as input scripts write it ("A", "0", "Space", "LeftShift"); "None" for Key::None and for
/// values out of range.
std::string_view KeyName(Key key);

/// The key of that name, exactly as KeyName writes it (case-sensitive); none for any other text, "None"
/// included.
std::optional<Key> ParseKey(std::string_view name);

} // namespace eng
