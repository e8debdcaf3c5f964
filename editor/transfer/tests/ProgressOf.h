#pragma once
// Where a transfer is: its state and its progress bars. A wait for a long
// transfer goes on while this changes.

#include <array>

#include "editor/transfer/CTramloDlg.h"
#include "editor/transfer/CTransfer.h"

inline std::array<int, 5> ProgressOf(CTransfer& t)
{
    CTramloDlg& d = t.ProgressDialog();
    return {t.State(), d.BarPosition(1), d.BarPosition(2), d.BarPosition(3), d.BarPosition(4)};
}
