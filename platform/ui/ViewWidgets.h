#pragma once
// The widgets views are made of. Internal to the layer.

class QWidget;

namespace vesk {

class CView;

// A scroll area whose viewport shows what the view draws.
QWidget* MakeScrollViewWidget(QWidget* parent, CView* view);

}  // namespace vesk
