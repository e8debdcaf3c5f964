/*
 * Checks the clipboard layer and the process launcher against the real toolkit clipboard and real
 * child processes. The clipboard tests put data on through a source, read it back through a data
 * object and then change the clipboard behind that object, which has to report the current
 * contents and not those it was attached to.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/base/Archive.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Process.h"
#include "platform/ui/WinApp.h"

namespace vesk {
namespace {

TEST(Clipboard, FormatNamesMatchWithoutRegardToCase)
{
    const UINT a = RegisterClipboardFormat("VESK drawing");
    const UINT b = RegisterClipboardFormat("VESK Drawing");
    const UINT other = RegisterClipboardFormat("VESK sheet");
    // Registered formats start at 0xC000 in the Windows numbering, and zero means the name was
    // refused.
    EXPECT_GE(a, 0xC000u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, other);
    EXPECT_EQ(RegisterClipboardFormat(""), 0u);
}

TEST(Clipboard, DataRoundTripsByFormatAndReadsAsAFile)
{
    EnsureUiApplication();
    const UINT drawing = RegisterClipboardFormat("VESK drawing");
    const UINT sheet = RegisterClipboardFormat("VESK sheet");
    COleDataSource source;
    // The explicit length keeps the zero byte in the middle; a bare literal would end there.
    source.CacheGlobalData(drawing, std::string("\x02\x00\xff", 3));
    source.SetClipboard();
    COleDataObject data;
    data.AttachClipboard();
    EXPECT_TRUE(data.IsDataAvailable(RegisterClipboardFormat("vesk DRAWING")));
    EXPECT_FALSE(data.IsDataAvailable(sheet));
    auto file = data.GetFileData(drawing);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetLength(), 3u);
    EXPECT_EQ(data.GetFileData(sheet), nullptr);
    // Setting text replaces the drawing, so the object attached earlier must stop offering it.
    SetClipboardText(CString::FromUtf8("één"));
    EXPECT_EQ(GetClipboardText(), CString::FromUtf8("één"));
    EXPECT_FALSE(data.IsDataAvailable(drawing));
}

// What the clipboard holds is remembered between looks, so a change made
// past this layer (another program taking the clipboard) must still show.
TEST(Clipboard, AvailabilityFollowsChangesMadeByOthers)
{
    EnsureUiApplication();
    const UINT sheet = RegisterClipboardFormat("VESK sheet");
    COleDataSource source;
    source.CacheGlobalData(sheet, "blad");
    source.SetClipboard();
    COleDataObject data;
    ASSERT_TRUE(data.IsDataAvailable(sheet));
    // Taken while the data is still there, because clearing drops the type names needed to put the
    // same type back.
    const QStringList types = QGuiApplication::clipboard()->mimeData()->formats();

    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(data.IsDataAvailable(sheet));
    EXPECT_FALSE(data.GetData(sheet).has_value());

    // Another writer puts the same type back with its own bytes.
    auto* mime = new QMimeData;
    for (const QString& type : types)
        mime->setData(type, "ander");
    // The clipboard takes ownership of mime, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(mime);
    EXPECT_TRUE(data.IsDataAvailable(sheet));
    EXPECT_EQ(data.GetData(sheet), std::optional<std::string>("ander"));

    EmptyClipboard();
    EXPECT_FALSE(data.IsDataAvailable(sheet));
}

TEST(Process, RunsAndWaitsWithTheExitCode)
{
    // A non-zero exit is still a successful run; an error result means the program could not be
    // started.
    auto ok = RunProcessAndWait("sh", {"-c", "exit 3"});
    ASSERT_TRUE(ok.ok()) << ok.error().describe();
    EXPECT_EQ(ok->exitCode, 3);
    EXPECT_FALSE(ok->signalled);
    auto missing = RunProcessAndWait("/no/such/program", {});
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().kind, ErrorKind::NotFound);
    EXPECT_TRUE(StartProcess("true", {}).ok());
    // A started child does not disturb a later wait.
    auto again = RunProcessAndWait("sh", {"-c", "exit 0"});
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again->exitCode, 0);
}

}  // namespace
}  // namespace vesk
