// A user's text as it appears inside a message or trace line of one line.
#pragma once

#include <string>
#include <string_view>

// The text between two `quote` characters, with that quote and backslashes escaped by a
// backslash and control characters written as \xNN.
std::string Quoted(std::string_view text, char quote = '"');
