// The recent-file list when "Openen..." meets files that are no sheets: a set
// enters the list (and the settings it is kept in) only when its first sheet
// was opened.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/shell/EditorIds.h"
#include "platform/ui/FileDialog.h"
#include "tests/E2eFixture.h"

using namespace vesk;
using namespace editor_ids;

namespace {

class RecentFiles : public E2eFixture {
protected:
    std::vector<CString> Listed() const { return app_.RecentFiles(); }
    // The list as the settings keep it, read afresh.
    static std::vector<CString> Stored()
    {
        Profile profile(Profile::kEditorProfileName);
        std::vector<CString> files;
        for (int i = 1; i <= 4; ++i) {
            const CString f = profile.GetProfileString("Recent File List", CString::Format("File%d", i));
            if (!f.IsEmpty())
                files.push_back(f);
        }
        return files;
    }
    // "Openen..." with the file chosen in the dialog.
    void OpenByCommand(const std::filesystem::path& file)
    {
        runner_.OnFileDialog([file](CFileDialog& d) {
            d.SetChosenPath(ToStoredPath(file));
            return IDOK;
        });
        ASSERT_TRUE(Command(ID_FILE_OPEN));
    }
    void Write(const std::filesystem::path& file, const std::string& bytes)
    {
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    static std::string Noise(size_t n)
    {
        std::string s(n, '\0');
        std::uint32_t x = 0x2545F491u;
        for (char& c : s) {
            x = x * 1664525u + 1013904223u;
            c = static_cast<char>(x >> 24);
        }
        return s;
    }
    static std::string Png()
    {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes.toStdString();
    }
};

TEST_F(RecentFiles, OnlyASetWhoseFirstSheetOpenedEntersTheList)
{
    // A real set enters at the top, in the list and in the settings.
    OpenByCommand(File(1));
    ASSERT_EQ(app_.Sheet().m_nAantalBladen, 3);
    ASSERT_FALSE(Listed().empty());
    EXPECT_EQ(Listed().front(), Base());
    EXPECT_EQ(Stored(), Listed());
    ASSERT_TRUE(Command(ID_FILE_CLOSE));
    const std::vector<CString> before = Listed();

    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case refused[] = {
        {"ruis.K01", Noise(4096)},
        {"plaatje.K01", Png()},
    };
    for (const Case& c : refused) {
        Write(folder_ / c.name, c.bytes);
        const size_t shown = boxes_.count();
        OpenByCommand(folder_ / c.name);
        EXPECT_EQ(app_.Sheet().m_nAantalBladen, 0) << c.name;
        ASSERT_EQ(boxes_.count(), shown + 1) << c.name;
        EXPECT_EQ(boxes_.lastText(), "Dit bestand bevat geen geldige blad informatie.") << c.name;
        EXPECT_EQ(Listed(), before) << c.name << " is no set that was opened";
        EXPECT_EQ(Stored(), before) << c.name;
    }

    // A set whose second sheet is refused: the open fails, but its first
    // sheet had been opened, so the set is in the list.
    std::filesystem::copy_file(File(1), folder_ / "half.K01");
    Write(folder_ / "half.K02", Noise(300));
    OpenByCommand(folder_ / "half.K01");
    EXPECT_EQ(app_.Sheet().m_nAantalBladen, 0);
    ASSERT_FALSE(Listed().empty());
    EXPECT_EQ(Listed().front(), ToStoredPath(folder_ / "half"));
    EXPECT_EQ(Stored(), Listed());
}

}  // namespace
