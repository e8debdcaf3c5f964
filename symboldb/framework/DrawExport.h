#pragma once
// How the drawing exports call a vocabulary: in device units on a context
// whose mapping mode, origins and state are as before afterwards, with a
// normalised rectangle and the modifiers the caller's flags ask for.

#include <functional>

#include "platform/components/Canvas.h"
#include "platform/components/Types.h"
#include "symboldb/framework/Database.h"

namespace vesk::glarvin {

// The data type an export reports for a vocabulary's own data kind: kinds 2 to 7 as 1 to 6, others as 0.
std::int32_t ExportedDataType(std::uint8_t kind);

// Flags bit 0 asks for modifier 5, bit 1 for modifier 7; other bits mean nothing.
TModifiers ModifiersOfFlags(std::int32_t flags);

// Returns 0 when draw drew something, 1 otherwise. saveInText: save the state
// also when the context is in MM_TEXT already (Draw does, DrawH does not).
std::int32_t DrawInDeviceUnits(gfx::DeviceContext& dc, int left, int top, int right, int bottom, bool saveInText,
                               const std::function<bool(TCanvas&, const TRect&)>& draw);

}  // namespace vesk::glarvin
