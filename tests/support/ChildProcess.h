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
