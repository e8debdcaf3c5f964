#pragma once
// What drawn objects ask of the editor: besides the text font and the caption
// settings, the dialogs that show and change an object: the text dialog for
// captions and texts, the figure properties for shapes. Symbols of a library
// that is not in use are left alone.

#include "editor/document/SheetDrawObjHost.h"

class CDrawBliss;
class CDrawGlarvin;

class EditorDrawObjHost : public SheetDrawObjHost {
public:
    void ShowVakInfo(CDrawObj& obj) override;
    void EditTekst(CDrawObj& obj, DrawObjView* view) override;
    void EditProperties(CDrawObj& obj, DrawObjView* view) override;
    // An object changed: the drawing window or sheet that holds it redraws.
    void UpdateAllViews(vesk::CDocument* doc, int hint, CDrawObj* obj) override;
    bool AddToDrawing(vesk::CDocument* doc, CDrawObj* obj) override;

    // Writes the scaling choice to the profile ("tekst"/"schalen").
    std::function<void(bool)> m_writeScaling;

private:
    void editBliss(CDrawBliss& b);
    void editGlarvin(CDrawGlarvin& g);
};
