#pragma once
// A device-context backend that writes what is drawn as an enhanced
// metafile: every state change becomes its record (the mapping is written as
// explicit extents, so any mode plays back the same), objects are written
// once and selected by handle, and drawing calls become drawing records in
// logical units. The result plays back through PlayEnhMetaFile.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Result.h"
#include "platform/gfx/DcBackend.h"

namespace vesk::gfx {

class Emf;

class EmfRecorder : public DcBackend {
public:
    // A picture of width × height device pixels at 96 pixels per inch.
    EmfRecorder(int width, int height, const CString& description = {});
    ~EmfRecorder() override;

    Size deviceSize() const override { return size_; }
    int pixelsPerInch() const override { return 96; }
    void stateChanged(const DcState& state, DcItem item) override;
    void saved(const DcState& state, int newDepth) override;
    void restored(const DcState& state, int levelsDropped) override;
    void draw(const DcState& state, const DrawCall& call) override;

    // The metafile so far: header, records, end record.
    std::vector<uint8_t> bytes() const;
    Result<Emf> toEmf() const;

private:
    uint32_t handleFor(const std::shared_ptr<const void>& object, const std::vector<uint8_t>& createRecord);
    void selectPen(const DcState& state);
    void selectBrush(const BrushPtr& brush);
    void selectFont(const DcState& state);
    void writeMapping(const DcState& state);
    void patBlt(const Rect& logical, DWORD rop);

    Size size_;
    CString description_;
    std::vector<uint8_t> records_;
    uint32_t recordCount_ = 0;
    uint32_t nextHandle_ = 1;
    std::map<const void*, uint32_t> handles_;
    std::vector<std::shared_ptr<const void>> keepAlive_;
};

}  // namespace vesk::gfx
