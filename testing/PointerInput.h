#pragma once
// Mouse input as the window system hands it over: each event goes to the
// top-level window at a point, and the toolkit picks the receiver as it does
// for a real pointer (the widget holding the grab, else the one the button
// went down on, else the widget under the pointer). Handing an event to a
// widget directly would skip exactly that choice.

#include <QPoint>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace vesk::testing {

class Pointer {
public:
    // Points are given in the client coordinates of `origin` (for a scroll
    // area, of its viewport); they may lie outside it.
    explicit Pointer(QWidget* origin) : origin_(origin) {}

    void Press(QPoint p, Qt::KeyboardModifiers keys = {}, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(window(), button, keys, at(p));
    }
    void Release(QPoint p, Qt::KeyboardModifiers keys = {}, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(window(), button, keys, at(p));
    }
    // Moves carry the buttons still held since the last press.
    void Move(QPoint p) { QTest::mouseMove(window(), at(p)); }
    void Click(QPoint p, Qt::KeyboardModifiers keys = {})
    {
        Press(p, keys);
        Release(p, keys);
    }
    void DoubleClick(QPoint p, Qt::KeyboardModifiers keys = {})
    {
        QTest::mouseDClick(window(), Qt::LeftButton, keys, at(p));
    }
    // Press, two moves on the way, release.
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers keys = {})
    {
        Press(from, keys);
        Move((from + to) / 2);
        Move(to);
        Release(to, keys);
    }

private:
    QWindow* window() const { return origin_->window()->windowHandle(); }
    QPoint at(QPoint p) const { return origin_->mapTo(origin_->window(), p); }

    QWidget* origin_;
};

}  // namespace vesk::testing
