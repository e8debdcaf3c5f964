#pragma once
// Small helpers shared by the control classes. Internal to the layer.

#include <QWidget>

#include "platform/base/CString.h"
#include "platform/ui/Wnd.h"

namespace vesk::controls {

inline const char* const kSortedProperty = "veskSorted";
inline const char* const kStepProperty = "veskStep";

template <class T>
T* as(const CWnd* w)
{
    return w ? qobject_cast<T*>(w->GetWidget()) : nullptr;
}

inline bool isSorted(const QWidget* w) { return w && w->property(kSortedProperty).toBool(); }

// Where a sorted box puts a new text: after every item that is not greater,
// comparing without regard to case.
template <class TextAt>
int SortedPosition(int count, const CString& text, TextAt textAt)
{
    int lo = 0, hi = count;
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        if (textAt(mid).CompareNoCase(text) <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

template <class TextAt>
int FindIn(int count, int startAfter, const CString& text, bool exact, TextAt textAt)
{
    if (count <= 0)
        return -1;
    int start = (startAfter < 0 || startAfter >= count) ? 0 : startAfter + 1;
    for (int n = 0; n < count; ++n) {
        int i = (start + n) % count;
        CString item = textAt(i);
        if (exact ? item.EqualsNoCase(text) : item.Left(text.GetLength()).EqualsNoCase(text))
            return i;
    }
    return -1;
}

}  // namespace vesk::controls
