#pragma once
// The widgets views are made of. Internal to the layer.

class QWidget;

namespace vesk {

class CView;

// A scroll area whose viewport shows what the view draws. It carries this
// property, so that the window's client area, its size and its redraws are
// the viewport's.
QWidget* MakeScrollViewWidget(QWidget* parent, CView* view);
inline constexpr const char* kClientIsViewportProperty = "veskClientIsViewport";

}  // namespace vesk
