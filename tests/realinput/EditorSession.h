#pragma once
// The editor started on a display of its own, on a copy of the sample set in
// the display's output folder, for one group of real-input tests: the program
// is started once per group (SetUpTestSuite) and its saved files are read
// back with the document code.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "editor/document/CVeskDoc.h"
#include "editor/document/SheetApp.h"
#include "editor/document/SheetDrawObjHost.h"
#include "platform/base/MessageBox.h"
#include "platform/settings/Profile.h"
#include "testing/realinput/RealInput.h"

namespace realinput {

// What a user sees of the editor: the main window, its sheets and the views in them.
struct Editor {
    Editor(const std::string& group, const std::function<void(const std::filesystem::path& home, const std::filesystem::path& set)>& before = {})
        : display(group)
    {
        namespace fs = std::filesystem;
        folder = display.OutputDir() / "set";
        fs::create_directories(folder);
        for (int n = 1; n <= 3; ++n)
            fs::copy_file(std::string(VESK_SAMPLE_SET) + ".K0" + std::to_string(n), folder / ("set.K0" + std::to_string(n)),
                          fs::copy_options::overwrite_existing);
        home = display.OutputDir() / "editor-home";
        if (before)
            before(home, folder);
        program = std::make_unique<Program>(display, ProgramPath("VeskColor"), std::vector<std::string>{(folder / "set").string()},
                                            "editor");
    }
    // The base name of the set, as the editor shows it.
    std::filesystem::path File(int n) const { return folder / ("set.K0" + std::to_string(n)); }

    Display display;
    std::filesystem::path folder, home;
    std::unique_ptr<Program> program;
};

// Writes a profile entry into the settings of the program home given, before the program starts.
inline void WriteEditorProfile(const std::filesystem::path& home, const char* section, const char* entry, const std::string& value)
{
    const char* old = std::getenv("VESK_HOME");
    const std::string saved = old ? old : "";
    ::setenv("VESK_HOME", home.c_str(), 1);
    (void)vesk::Profile(vesk::Profile::kEditorProfileName).WriteProfileString(section, entry, vesk::CString(value));
    ::setenv("VESK_HOME", saved.c_str(), 1);
}

// A saved sheet file read with the editor's document code, as the editor reads it.
class SavedSheet {
public:
    explicit SavedSheet(const std::filesystem::path& file)
    {
        doc_ = std::make_unique<CVeskDoc>();
        opened_ = doc_->OnOpenDocument(vesk::CString(file.string()));
    }
    bool Opened() const { return opened_; }
    CVeskDoc& Doc() { return *doc_; }
    CDrawObjList& Cell(int column, int row) { return doc_->m_objects[column + 16 * row]; }

private:
    ScopedSheetApp app_;
    SheetDrawObjHost host_;
    ScopedDrawObjHost installHost_{host_};
    vesk::ScriptedMessageBoxes boxes_;
    std::unique_ptr<CVeskDoc> doc_;
    bool opened_ = false;
};

}  // namespace realinput
