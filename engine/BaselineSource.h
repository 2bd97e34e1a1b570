#pragma once

class ScanBaseline;

// Where a comparison gets what the saved scan held: at once, or once a
// reading that goes on beside the walk is done.
class BaselineSource {
public:
    virtual ~BaselineSource() = default;

    // The baseline when it is whole, else null (the reading goes on). An
    // error of the reading is thrown here.
    virtual ScanBaseline* ready() = 0;
    // The baseline, waiting for the reading to end; its error is thrown here.
    virtual ScanBaseline& wait() = 0;
};
