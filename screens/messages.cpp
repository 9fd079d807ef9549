// The prompt and notice lines: a band repainted in its own colour, then the text centred in it.
#include "screens/messages.h"

#include <string>

#include "platform/graphics.h"
#include "screens/colours.h"
#include "screens/places.h"

namespace {

// The prompt line: the top band of the screen, 20 pixels high.
constexpr std::int16_t PromptBottom = 19;

}  // namespace

void ShowPrompt(std::string_view text) {
  FilledBar(0, 0, static_cast<std::int16_t>(GetMaxX()), PromptBottom, 11);
  SetTextStyle(SmallFont, HorizDir, 6);
  SetColor(8);
  SetTextJustify(CenterText, CenterText);
  OutTextXY(GetMaxX() / 2, 8, text);
}

void ShowNotice(std::string_view text) {
  FilledBar(0, 440, 639, 479, 7);
  SetColor(12);
  SetTextJustify(CenterText, CenterText);
  SetTextStyle(FontNumber(UserFont::FontScri), HorizDir, 4);
  OutTextXY(GetMaxX() / 2, 448, text);
}

ScreenArea PromptArea() {
  return {0, 0, static_cast<std::int16_t>(GetMaxX()), PromptBottom};
}

void ShowFoundIn(std::int8_t attempts) {
  std::string text = "Found in " + std::to_string(attempts);
  text += attempts == 1 ? " attemtp" : " attempts";
  ShowNotice(text);
}
