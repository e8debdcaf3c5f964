/*
 * Builds the five dialog pages of the word-entry sheet in code and hands them out as one shared
 * resource set. Small helpers fill in the styles and sizes that controls have in common, page()
 * adds the frame, and Build() lists the controls of each page.
 */
#include "wordforms/VennikResources.h"

using namespace vesk;
using namespace vennik_ids;

namespace {

// Texts that share the id -1 cannot be told apart by id; a label that code has to reach needs its
// own. Labels sit 2 units below the top of their edit box, so that the texts line up.
DialogControl label(const char* text, int x, int y, int cx, int id = -1) { return {id, ControlKind::Static, text, x, y, cx, 8}; }
// ES_AUTOHSCROLL lets a word grow longer than the box is wide.
DialogControl edit(int id, int x, int y, int cx = 70) { return {id, ControlKind::Edit, "", x, y, cx, 12, WS_TABSTOP | ES_AUTOHSCROLL}; }
DialogControl group(const char* text, int x, int y, int cx, int cy) { return {-1, ControlKind::GroupBox, text, x, y, cx, cy}; }
// The first button opens the group with WS_GROUP, and those listed after it belong to it, so it
// must come first. A hidden button is a member too: selecting it leaves no visible choice checked.
DialogControl radio(int id, const char* text, int x, int y, bool first, bool hidden = false)
{
    DialogControl c{id, ControlKind::AutoRadioButton, text, x, y, 50, 10, first ? WS_GROUP | WS_TABSTOP : 0u};
    c.hidden = hidden;
    return c;
}

// The order of the controls is also the tab order.
DialogTemplate page(const char* caption, std::vector<DialogControl> controls)
{
    DialogTemplate t;
    t.caption = caption;
    t.cx = 270;
    t.cy = 160;
    t.fontFace = "MS Shell Dlg";
    t.controls = std::move(controls);
    return t;
}

ResourceSet Build()
{
    ResourceSet set;
    set.AddDialog(IDD_WERKWOORD, page("Werkwoord", {
        group("Onvoltooid tegewoordige tijd", 5, 4, 230, 50),
        label("1 Ik", 12, 18, 30), edit(IDC_WW_IK, 42, 16),
        label("2 Jij", 122, 18, 30), edit(IDC_WW_JIJ, 152, 16),
        label("3 Hij", 12, 36, 30), edit(IDC_WW_HIJ, 42, 34),
        label("Wij ", 122, 36, 30), edit(IDC_WW_WIJ, 152, 34),
        group("Onvoltooid verleden tijd", 5, 58, 230, 32),
        label("Ik", 12, 72, 30), edit(IDC_WW_VT_IK, 42, 70),
        label("Wij", 122, 72, 30), edit(IDC_WW_VT_WIJ, 152, 70),
        group("Hulp werkwoorden", 5, 94, 100, 32),
        radio(IDC_WW_ZIJN, "Zijn", 12, 108, true),
        radio(IDC_WW_HEBBEN, "Hebben", 55, 108, false),
        radio(IDC_WW_GEEN, "", 12, 118, false, true),
        group("Voltooid deelwoord", 110, 94, 125, 32),
        label("Wij zijn", 116, 110, 44, IDC_WW_HULP_LABEL), edit(IDC_WW_DEELWOORD, 160, 108, 70),
    }));
    // The list box is written out because it has no helper; LBS_EXTENDEDSEL allows several rows to
    // be selected at once.
    set.AddDialog(IDD_PERSVNW, page("Pers vnw", {
        label("Pers vnw", 12, 12, 40), edit(IDC_PV_WOORD, 55, 10, 90),
        label("Soort", 12, 32, 40),
        {IDC_PV_SOORT, ControlKind::ListBox, "", 55, 30, 90, 40, WS_TABSTOP | WS_VSCROLL | WS_BORDER | LBS_EXTENDEDSEL},
        group("Enkelvoud / meervoud", 5, 78, 150, 32),
        radio(IDC_PV_ENKELVOUD, "Enkelvoud", 12, 92, true),
        radio(IDC_PV_MEERVOUD, "Meervoud", 80, 92, false),
        radio(IDC_PV_GEEN, "", 12, 100, false, true),
    }));
    // Rows are 18 units apart, with edits at 12, 30 and 48.
    set.AddDialog(IDD_ZELFSTNW, page("Zelfs.  nw", {
        label("Enkelvoud", 12, 14, 50), edit(IDC_ZN_ENKELVOUD, 65, 12, 90),
        label("Meervoud", 12, 32, 50), edit(IDC_ZN_MEERVOUD, 65, 30, 90),
        label("Verklein", 12, 50, 50), edit(IDC_ZN_VERKLEIN, 65, 48, 90),
    }));
    set.AddDialog(IDD_BIJVNW, page("Bijv nw", {
        label("Bijwoord", 12, 14, 50), edit(IDC_BN_BIJWOORD, 65, 12, 90),
        label("Uitgang -e", 12, 32, 50), edit(IDC_BN_UITGANG, 65, 30, 90),
    }));
    set.AddDialog(IDD_ONBEPAALD, page("Onbepaald", {
        label("Onbepaald", 12, 14, 50), edit(IDC_ON_WOORD, 65, 12, 90),
    }));
    return set;
}

}  // namespace

ResourceSet& VennikResources()
{
    // Built on the first call; later calls return the same set.
    static ResourceSet set = Build();
    return set;
}
