// Conversion between the program's texts (UTF-8 in memory) and code page 949,
// the code page of every fixed text, lot list, export and history file.
#pragma once

#include <string>
#include <string_view>

namespace qirel {

// UTF-8 to code page 949. A character the code page cannot hold (or a broken
// UTF-8 sequence) becomes "?" and so takes one byte.
std::string ToCp949(std::string_view utf8);

// Code page 949 to UTF-8. A byte sequence that is not valid code page 949
// becomes "?". NUL bytes are kept as NUL characters.
std::string FromCp949(std::string_view cp949);

// Number of bytes of the text in code page 949 (a Hangul syllable counts 2).
int Cp949Length(std::string_view utf8);

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing beyond U+10FFFF). Plain ASCII is.
bool IsValidUtf8(std::string_view bytes);

// Splits a UTF-8 text into its characters (each a UTF-8 sequence).
std::size_t Utf8CharLength(std::string_view utf8, std::size_t pos);

}  // namespace qirel
