// The prompt line across the top of the screen (what to do next) and the notice line across the
// bottom (what came out). Each message repaints its band before it is written.
#pragma once

#include <cstdint>
#include <string_view>

void ShowPrompt(std::string_view text);
void ShowNotice(std::string_view text);

// "Found in N attemtp" for one attempt, "Found in N attempts" otherwise, on the notice line.
void ShowFoundIn(std::int8_t attempts);
