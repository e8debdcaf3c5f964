// Opening the editor's largest dialog (63 controls) from its template: the
// time a user waits between the command and a usable dialog.
// Run: configure with -DVESK_BENCHMARKS=ON, build vesk_ui_bench, and start it
// with QT_QPA_PLATFORM=offscreen.

#include <benchmark/benchmark.h>

#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/WinApp.h"

namespace {

// One id ties three places together: the registered template, the runner's script and the dialog's
// constructor.
constexpr vesk::UINT kTemplate = 130;

void RegisterLargeDialog()
{
    vesk::DialogTemplate t;
    t.caption = "Soort vak";
    t.cx = 400;
    t.cy = 300;
    // Ids run on in threes: row r has its label at 1000 + 3r, its combo at 1001 + 3r and its edit
    // at 1002 + 3r, up to 1062 in row 20. The loops of LargeDialog count on that order.
    int id = 1000;
    for (int row = 0; row < 21; ++row) {
        t.controls.push_back({id++, vesk::ControlKind::Static, "Veld", 7, 7 + row * 13, 40, 8, 0});
        t.controls.push_back({id++, vesk::ControlKind::ComboBox, "", 50, 5 + row * 13, 120, 80, vesk::CBS_DROPDOWNLIST});
        t.controls.push_back({id++, vesk::ControlKind::Edit, "", 180, 5 + row * 13, 60, 12, 0});
    }
    vesk::AppResources().AddDialog(kTemplate, t);
}

class LargeDialog : public vesk::CDialog {
public:
    LargeDialog() : CDialog(kTemplate) {}
    vesk::BOOL OnInitDialog() override
    {
        // The lists get their 630 strings before the base class runs, so its initialisation starts
        // from filled lists.
        for (int i = 0; i < 21; ++i) {
            vesk::CComboBox* combo = GetComboBox(1001 + i * 3);
            for (int item = 0; item < 30; ++item)
                combo->AddString(vesk::CString::Format(" Regel %d", item));
        }
        return CDialog::OnInitDialog();
    }
    void DoDataExchange(vesk::CDataExchange* pDX) override
    {
        for (int i = 0; i < 21; ++i) {
            vesk::DDX_CBIndex(pDX, 1001 + i * 3, index[i]);
            vesk::DDX_Text(pDX, 1002 + i * 3, number[i]);
        }
    }
    int index[21] = {};
    int number[21] = {};
};

void BM_OpenLargeDialog(benchmark::State& state)
{
    vesk::EnsureUiApplication();
    RegisterLargeDialog();
    for (auto _ : state) {
        // Runner and dialog are new in each round, so a round times both of them and the whole
        // DoModal with its scripted OnOK; the application and the template are set up once,
        // unmeasured.
        vesk::DialogRunner runner;
        runner.OnDialog(kTemplate, [](vesk::CDialog& d) { d.OnOK(); });
        LargeDialog dlg;
        benchmark::DoNotOptimize(dlg.DoModal());
    }
}
BENCHMARK(BM_OpenLargeDialog)->Unit(benchmark::kMillisecond);

}  // namespace
