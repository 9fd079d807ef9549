// The monitor-type screen: the user says whether the monitor shows colours, so that pegs carry
// letters on a monochrome one.
#include <string>

#include "mouse/mouse.h"
#include "platform/graphics.h"
#include "platform/runtime.h"
#include "screens/colours.h"
#include "screens/places.h"

void ChooseMonitorType(const Session& session, bool& monochrome) {
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
  ClearViewPort();
  MouseWindow(79, 159, 119, 239);
  AnnounceScreen({ScreenKind::Monitor});

  SetColor(5);
  FilledBar(80, 160, 119, 239, 8);
  Line(79, 199, 119, 199);
  Line(79, 239, 119, 239);
  Rectangle(79, 159, 119, 239);

  SetTextJustify(LeftText, CenterText);
  SetTextStyle(TriplexFont, HorizDir, 3);
  SetColor(9);
  OutTextXY(150, 130, "Which type your monitor is ?");
  SetColor(6);
  OutTextXY(150, 180, "Monocrome Monitor");
  OutTextXY(150, 220, "Color Monitor");
  OutTextXY(80, 300, "With M.M. :");
  OutTextXY(80, 330, "With C.M. :");

  // The same ten pegs twice: with their letters, as a monochrome monitor shows them, and without.
  SetTextStyle(SmallFont, HorizDir, 6);
  SetColor(0);
  for (int i = 1; i <= 10; ++i) {
    SetFillStyle(SolidFill, i);
    FillEllipse(180 + 40 * i, 302, 10, 10);
    FillEllipse(180 + 40 * i, 332, 10, 10);
    OutTextXY(177 + 40 * i, 301, std::string(1, static_cast<char>(64 + i)));
  }

  MouseMoveTo(100, 199);
  UseHandCursor();
  std::int16_t column = 0;
  std::int16_t row = 0;
  ChooseSelectableBox(session, column, row);
  monochrome = row == 3;
  Delay(10 * session.speedFactor);
}

ScreenPoint MonitorPlace(bool colour) {
  return {BoxCentre(1), BoxCentre(colour ? 4 : 3)};
}
