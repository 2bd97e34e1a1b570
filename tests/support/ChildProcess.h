#pragma once

#include <functional>
#include <string>

// What a forked child returned, and how it ended.
struct ChildResult {
    bool exitedNormally = false; // it returned (or threw) and exited with 0
    std::string output;          // what `body` returned, or "threw: " and the exception's message
};

// Runs `body` in a forked child, for what must not touch the test process:
// a lowered resource limit, descriptors used up, another user.
ChildResult runInChild(const std::function<std::string()>& body);

// The same, with the child no longer root (it becomes nobody, 65534) before
// `body` runs: as root every folder is readable.
ChildResult runInChildWithoutRoot(const std::function<std::string()>& body);

// The same, in a mount namespace of the child's own (every mount private to
// it), with a fresh tmpfs mounted at `tmpfsAt` unless that is empty: mounts
// made in `body` are gone with the child. Root only: where mounting is
// refused, the output is "skip" and `body` does not run.
ChildResult runInOwnMounts(const std::string& tmpfsAt, const std::function<std::string()>& body);
