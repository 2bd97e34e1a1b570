#pragma once

#include <sys/types.h>

// Waits until `signal`, sent to process `pid`, is no longer pending: the
// process has taken it (a thread waiting for it, or a handler). False when
// it is still pending after ten seconds, or the process is gone.
bool waitUntilSignalTaken(pid_t pid, int signal);
