#pragma once

#include "ExactSum.h"

#include <string>

// How far a size moved from one figure to another, exactly and with its sign.
struct ExactChange {
    bool negative = false;
    ExactSum magnitude;

    static ExactChange between(const ExactSum& then, const ExactSum& now)
    {
        return now >= then ? ExactChange{false, now.minus(then)} : ExactChange{true, then.minus(now)};
    }
    bool isZero() const { return magnitude == ExactSum(); }
    double toDouble() const { return negative ? -magnitude.toDouble() : magnitude.toDouble(); }
    // The digits, "-" before them when negative.
    void appendDigits(std::string& out) const
    {
        if (negative && !isZero())
            out += '-';
        magnitude.appendDigits(out);
    }
    friend bool operator==(const ExactChange& a, const ExactChange& b)
    {
        return a.magnitude == b.magnitude && (a.negative == b.negative || a.isZero());
    }
};
