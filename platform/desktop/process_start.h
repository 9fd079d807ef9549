// The first step of every program's main, before it opens anything: the standard descriptors
// taken, and a pipe whose reader went away told as a failed write instead of a silent death.
#pragma once

// Ignores SIGPIPE, so that a write to a pipe or socket that nothing reads any more fails with
// EPIPE, which the program tells as it tells any write that fails. Opens /dev/null on each of the
// descriptors 0, 1 and 2 that is closed, so that no file the program opens later takes the place
// of a standard stream (and receives what is meant for stdout or stderr): standard input
// write-only, standard output and error read-only, so that using a stream that was closed still
// fails as it did (EBADF), and is told as such.
void PrepareProcess();
