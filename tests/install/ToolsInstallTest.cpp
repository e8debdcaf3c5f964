// The installed transfer programs, driven in-process with the program folder
// taken from the read-only prefix: the word list Parvex reads back and the
// speech Tramlo reads back land in the user's folder.

#include "tests/install/InstallFixture.h"

#include "platform/base/Paths.h"
#include "platform/settings/Profile.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/WinApp.h"
#include "tools/CParvexMainDlg.h"
#include "tools/CTramloMainDlg.h"
#include "tools/CWordListImage.h"
#include "tools/ToolResources.h"
#include "tools/tests/ToolDeviceFixture.h"
#include "tools/tests/ToolTestUtil.h"

using namespace vesk;
using namespace tools_ids;
using namespace install_test;

namespace {

// Each case loads the simulated device with data, registers what the user will do in the dialogs,
// and then runs the program's main dialog until its handler closes it. Handlers have to be
// registered before DoModal, which returns only after the dialog has ended. What was read back is
// then compared byte for byte with what the device held. SetUp points the program folder at the
// installed prefix first, so the result shows where an installed program writes.
class ToolsInstallTest : public ToolDeviceFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(guard.Installed()) << "the fixture test vesk_install_prefix installs " << Prefix();
        EnsureUiApplication();
        SetProgramFolderForTests(Prefix() / "bin");
        ASSERT_TRUE(IsInstalledLayout());
    }

    // Constructed in this order before SetUp runs and destroyed in reverse, so the guard outlasts
    // the profile and the runner.
    PrefixGuard guard;
    Profile profile{Profile::kEditorProfileName};
    DialogRunner runner;
};

TEST_F(ToolsInstallTest, AWordListReadBackGoesToTheUsersWordListFolder)
{
    const fs::path source = home.path() / "bron.txt";
    WriteBytes(source, "appel\r\nbanaan\r\n");
    std::vector<std::uint8_t> image(CWordListImage::kImageSize);
    // TextToImage gets a bare pointer, so the buffer has its full size beforehand. The image is
    // then brought to 65536 bytes, any bytes added being zero.
    CWordListImage('C').TextToImage(1, Stored(source), CString(), image.data());
    image.resize(65536);
    model.setArea(6, image);
    runner.OnDialog(IDD_PARVEX, [&](CDialog& d) {
        UserClicks(d, IDC_LEZEN);
        // Closes the dialog after the read, which lets DoModal return.
        UserClicks(d, IDCANCEL);
    });
    CComPort comPort;
    CUsbFunctie usb;
    CProgress progress;
    CParvexMainDlg dlg(comPort, usb, progress);
    dlg.DoModal();
    EXPECT_TRUE(runner.problems().empty());
    EXPECT_EQ(ReadBytes(home.path() / "woordenlijsten" / "woordvoorspellijst.txt"), "appel\r\nbanaan\r\n");
}

TEST_F(ToolsInstallTest, SpeechReadBackIsOfferedInTheUsersFolder)
{
    model.version1 = 51, model.version2 = 2;
    const std::vector<std::uint8_t> speech(20 * 1024, 0x5A);
    tools.setSpeech(speech);
    tools.speechStep = 16;
    const fs::path file = home.path() / "spraak" / "mijn.zavsp";
    runner.OnFileDialog([&](CFileDialog& f) {
        // Checks the folder offered before a path is chosen in it.
        EXPECT_EQ(f.m_ofn.lpstrInitialDir, Stored(home.path() / "spraak"));
        f.SetChosenPath(Stored(file));
        return IDOK;
    });
    runner.OnDialog(IDD_TRAMLO, [&](CDialog& d) {
        UserClicks(d, IDC_LEZEN);
        UserClicks(d, IDCANCEL);
    });
    CComPort comPort;
    CUsbFunctie usb;
    CProgress progress;
    CTramloMainDlg dlg(comPort, usb, progress);
    dlg.DoModal();
    EXPECT_TRUE(runner.problems().empty());
    const std::string stored = ReadBytes(file);
    // Fatal because the subtraction below is unsigned and would wrap around for a shorter file.
    // The speech, 20480 bytes, must be the tail of the file, with something stored ahead of it.
    ASSERT_GT(stored.size(), speech.size());
    EXPECT_EQ(stored.substr(stored.size() - speech.size()), std::string(speech.begin(), speech.end()));
}

}  // namespace
