// Waiting for the right button.
#include "screens/wait_right_button.h"

#include "mouse/mouse.h"
#include "screens/messages.h"

// Writes the prompt, then polls until the right button is down, showing the pointer just
// meanwhile.
void WaitRightButton() {
  ShowPrompt("Hit right key of mouse");
  UseRightKeyCursor();
  MouseShow();
  while (ButtonUp(RightButtonMask)) {
  }
  TakePress(RightButtonMask);
  MouseHide();
}
