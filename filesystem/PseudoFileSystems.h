#pragma once

// Kernel pseudo file systems (/proc, /sys, ...) hold no files of the disk, and
// some of them report absurd sizes (/proc/kcore). The walk counts their mount
// points as folders but never lists them.
namespace PseudoFileSystems {

// True when the open folder `fd` lies on a kernel pseudo file system.
bool contains(int fd);

} // namespace PseudoFileSystems
