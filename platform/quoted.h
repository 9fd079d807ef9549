// A user's text as it appears inside a message or trace line of one line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The text between two `quote` characters, with that quote and backslashes escaped by a
// backslash and control characters written as \xNN.
std::string Quoted(std::string_view text, char quote = '"');

// A path or a value inside a message line: as it is, or quoted when it holds control characters.
std::string ShownInLine(std::string_view text);

// How much of a user's text a refusal shows.
constexpr std::size_t ExcerptBytes = 80;

// The text quoted as Quoted does, cut after `bytes` bytes (not inside a UTF-8 character) and
// followed by "..." when it is longer: a huge argument must not make a huge message.
std::string QuotedExcerpt(std::string_view text, char quote = '"',
                          std::size_t bytes = ExcerptBytes);
