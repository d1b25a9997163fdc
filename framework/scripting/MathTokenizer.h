#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Tavrin::Variables::Math {

/// Splits an arithmetic expression into tokens, one ahead: the current token is read when the tokenizer is made
/// and on each NextToken. A character that starts no token throws an ExpressionError ("Unexpected character:
/// $"), as does a number the engine's number reader refuses (a lone ".", or a value beyond the float range).
class Tokenizer {
public:
    enum class Token : std::int32_t {
        Eof = 0, ///< the end of the text; named "EOF" (the C library owns that identifier)
        Add = 1,
        Subtract = 2,
        Multiply = 3,
        Divide = 4,
        OpenParens = 5,
        CloseParens = 6,
        Number = 7
    };

    /// Reads the first token of `text`, which must outlive the tokenizer.
    explicit Tokenizer(std::string_view text);

    Token CurrentToken() const { return token_; }
    /// The value of the current Number token.
    float Number() const { return number_; }
    /// Moves to the next token.
    void NextToken();

    /// "EOF", "Add", ... "Number"; "unknown" for any other value.
    static std::string_view NameOf(Token token);

private:
    std::string_view text_;
    std::size_t at_ = 0;
    Token token_ = Token::Eof;
    float number_ = 0.0f;
};

} // namespace Tavrin::Variables::Math
