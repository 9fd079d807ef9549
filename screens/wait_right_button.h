// The pause at the end of every game mode and between the games of a match.
#pragma once

// "Hit right key of mouse" on the prompt line, the right-key cursor, and a wait until the right
// button is down. Returns while the button is still held, with the pointer hidden.
void WaitRightButton();
