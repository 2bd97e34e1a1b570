#pragma once

#include "WalkOptions.h"

// The walk options as the settings file keeps them, in a group of their own
// beside the window's placement: [Options] with StayOnOneFileSystem and
// SizeOnDisk ("true" or "false") and Exclude (the patterns, one per line).
// A value that is missing reads as off; one that is not of text type, not
// one of those texts, or holds a pattern that cannot be used, is deleted and
// reads as off, and the others still count.
namespace WalkOptionsSettings {

WalkOptions load();
// Writes all three values; a failed write throws the store's error.
void save(const WalkOptions& options);

} // namespace WalkOptionsSettings
