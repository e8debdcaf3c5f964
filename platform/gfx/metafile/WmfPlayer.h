#pragma once
// Plays a Windows metafile on a device context. Records act on the context
// directly, in its current mapping (a metafile sets its own window origin and
// extent), as the platform plays them. Every record's parameters and every
// object index are checked; the first bad record stops the playback with an
// error. Saves made by the metafile are undone at the end, and it can never
// restore past the state it was given.

#include "platform/base/Result.h"

namespace vesk::gfx {

class DeviceContext;
class Wmf;

Status PlayMetaFile(DeviceContext& dc, const Wmf& wmf);

}  // namespace vesk::gfx
