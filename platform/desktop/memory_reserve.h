// Memory held back from the start, so that running out of memory can still be told: throwing
// std::bad_alloc itself needs a little memory, and without it the program would end at once,
// past its own exit chain.
#pragma once

// Takes the reserve and makes every failed allocation give it back before std::bad_alloc is
// thrown. False when not even the reserve can be had: the program then says it is out of memory
// and ends with OutOfMemoryExit. Each program's main calls it first.
bool HoldMemoryReserve();
