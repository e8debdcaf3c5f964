#pragma once
// A backend that keeps every call as a line of text, for tests of drawing
// code: "Rectangle(-320,240,0,0) pen=0:1:000000 brush=0:ff0000 rop2=13".
// It can also forward the calls to another backend, so a test may check the
// calls and the pixels at once. Colours are written as their 0xBBGGRR value
// in hex, pens as style:width:colour, brushes as style:colour[:hatch].

#include <string>
#include <vector>

#include "platform/gfx/DcBackend.h"

namespace vesk::gfx {

class RecordingBackend : public DcBackend {
public:
    explicit RecordingBackend(Size deviceSize = {640, 480}, DcBackend* forwardTo = nullptr)
        : size_(deviceSize), next_(forwardTo) {}

    // What to write besides the calls.
    bool recordState = false;   // one line per state change ("SetTextColor 0000ff")
    bool withPenAndBrush = true; // append pen, brush and ROP2 to shape calls

    const std::vector<std::string>& calls() const { return calls_; }
    void clear() { calls_.clear(); }
    // The calls joined with '\n'.
    std::string text() const;

    Size deviceSize() const override { return next_ ? next_->deviceSize() : size_; }
    void stateChanged(const DcState& state, DcItem item) override;
    void saved(const DcState& state, int depth) override;
    void restored(const DcState& state, int levelsDropped) override;
    void draw(const DcState& state, const DrawCall& call) override;
    COLORREF pixel(Point device) const override { return next_ ? next_->pixel(device) : CLR_INVALID; }

    static std::string Describe(const DcState& state, const DrawCall& call, bool withPenAndBrush);

private:
    Size size_;
    DcBackend* next_;
    std::vector<std::string> calls_;
};

}  // namespace vesk::gfx
