/*
 * Drives a small progress control and runs two exchanges over an HTTP session: fetching an archive
 * to disk, and comparing a version text with a program's own version. Init comes first, because
 * the painting code works from the rectangles it lays out. Download then steers the control: Start
 * empties the bar and starts the timer, SetPos follows the received bytes, and finish freezes the
 * elapsed time. The version functions are static and leave the control's state alone.
 */
#include "editor/shell/CUpdate.h"

#include <algorithm>

#include "editor/shell/VersionStamp.h"
#include "platform/base/AtomicSaveFile.h"
#include "platform/base/Exceptions.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Pen.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/SystemInfo.h"

using vesk::CString;
using vesk::COLORREF;
using vesk::gfx::Rect;

// --- the control ------------------------------------------------------------------

void CUpdate::Init()
{
    // The bar in the top third of the control, the two texts under it.
    Rect client;
    GetClientRect(&client);
    // The lower limit of 1 keeps a row visible in a control less than three pixels high. With a
    // height of 40 the row is 13: frame 0 to 13, percentage 14 to 27, time 27 to 40.
    const int row = std::max(1, client.Height() / 3);
    frame_ = {client.left, client.top, client.right, client.top + row};
    // Left and right start equal, which OnPaint takes as nothing to fill. The inset of two pixels
    // keeps the bar off the frame lines.
    bar_ = {frame_.left + 2, frame_.top + 2, frame_.left + 2, frame_.bottom - 2};
    percentText_ = {client.left, frame_.bottom + 1, client.right, frame_.bottom + 1 + row};
    timeText_ = {client.left, percentText_.bottom, client.right, client.bottom};
    barColour_ = kBarColour;
    percent_ = 0;
    finishedTime_.Empty();
    Invalidate(FALSE);
}

void CUpdate::SetPos(long long position, long long maximum, COLORREF colour, bool force)
{
    barColour_ = colour;
    // 64 bits: an archive above 21 MB would overflow position × 100 in 32.
    long long p = maximum > 0 ? position * 100 / maximum : 0;
    // A position beyond the maximum, or a negative one, shows as full: 250 of 200 gives 125, which
    // becomes 100.
    if (p < 0 || p > 99)
        p = 100;
    // A forced call moves the bar but leaves percent_ as it was. Reset relies on this to show 0
    // percent with a bar of full width.
    if (!force) {
        if (p == percent_)
            return;
        percent_ = static_cast<int>(p);
    }
    // The 4 is the inset on both sides together. In a frame 204 wide, 50 percent gives 200 * 50 /
    // 100, a bar of 100 pixels.
    bar_.right = bar_.left + static_cast<int>((frame_.right - frame_.left - 4) * p / 100);
    ++repaints_;
    RedrawWindow();
}

void CUpdate::Reset(bool stopTimer)
{
    if (stopTimer)
        timer_.Stop();
    percent_ = 0;
    // Position 1 of 1 stretches the bar over the whole width in the background colour, so it can't
    // be seen. Without force, percent_ would become 100 here.
    SetPos(1, 1, vesk::GetSysColor(vesk::COLOR_BTNFACE), true);
}

void CUpdate::Start()
{
    Reset(true);
    finishedTime_.Empty();
    timer_.Start();
}

void CUpdate::finish(bool keepBar)
{
    // The time the download took stays on show; it does not run on.
    finishedTime_ = timer_.GetTijd();
    // The timer is already stopped when Reset runs below, hence its false. Both branches repaint,
    // so the frozen time appears either way.
    timer_.Stop();
    if (!keepBar)
        Reset(false);
    else
        RedrawWindow();
}

CString CUpdate::PercentageText() const { return CString::Format("Percentage: %03d %%", percent_); }

CString CUpdate::TimeText() const
{
    // The condition groups as (running or empty) ? timer : frozen text. The frozen text therefore
    // shows only after a finish and while no new run is going.
    const CString time = timer_.IsRunning() || finishedTime_.IsEmpty() ? timer_.GetTijd() : finishedTime_;
    return CString::Format("Tijd: %s seconden", time.c_str());
}

void CUpdate::OnPaint()
{
    vesk::CPaintDC dc(this);
    const COLORREF face = vesk::GetSysColor(vesk::COLOR_BTNFACE);
    dc.FillSolidRect(dc.m_rcPaint, face);
    dc.FillSolidRect(Rect{frame_.left + 2, frame_.top + 2, frame_.right - 2, frame_.bottom - 2}, face);
    if (bar_.right > bar_.left)
        dc.FillSolidRect(bar_, barColour_);
    {
        // The braces end this pen's scope before the white one is selected. Grey at the top and
        // left with white at the bottom and right gives the sunken look.
        vesk::gfx::ScopedSelect grey(dc, vesk::gfx::CreatePen(vesk::gfx::PS_SOLID, 1, 0x808080));
        dc.MoveTo(frame_.left, frame_.bottom - 2);
        dc.LineTo(frame_.left, frame_.top);
        dc.LineTo(frame_.right - 2, frame_.top);
    }
    {
        vesk::gfx::ScopedSelect white(dc, vesk::gfx::CreatePen(vesk::gfx::PS_SOLID, 1, 0xFFFFFF));
        dc.MoveTo(frame_.right - 1, frame_.top);
        dc.LineTo(frame_.right - 1, frame_.bottom - 1);
        dc.LineTo(frame_.left - 1, frame_.bottom - 1);
    }
    vesk::gfx::LOGFONT lf;
    lf.lfHeight = -11;
    lf.lfFaceName = "MS Shell Dlg";
    vesk::gfx::ScopedSelect font(dc, vesk::gfx::CreateFontIndirect(lf));
    dc.SetTextColor(0);
    dc.SetBkColor(face);
    dc.TextOut(percentText_.left, percentText_.top, PercentageText());
    dc.TextOut(timeText_.left, timeText_.top, TimeText());
}

// --- the exchanges with the server -----------------------------------------------------

CUpdate::Outcome CUpdate::Download(vesk::CInternetSession& session, const CString& server, const std::filesystem::path& folder)
{
    Outcome out;
    std::unique_ptr<vesk::CHttpFile> remote = session.OpenURL(server + kArchivePath);
    if (!remote) {
        out.failure = session.GetFailure();
        return out;
    }
    out.length = remote->GetLength();
    // The length is both the divisor for the percentage and the test for completeness, so without
    // it the download ends before the control or the disk is touched.
    if (out.length <= 0) {
        out.kind = Outcome::NothingToFetch;
        return out;
    }
    Start();
    out.path = folder / remote->GetFileName().ToUtf8();
    // Written beside the target and renamed over it only when complete.
    vesk::CAtomicSaveFile local;
    if (!local.OpenNative(out.path, vesk::CFile::modeCreate | vesk::CFile::modeWrite | vesk::CFile::typeBinary)) {
        out.kind = Outcome::WriteFailed;
        finish(false);
        return out;
    }
    char piece[512];
    for (;;) {
        const long long n = remote->Read(piece, sizeof piece);
        // A negative count is an error, zero is the end of the data, and a positive count is the
        // number of bytes in piece.
        if (n < 0) {
            out.failure = remote->GetFailure();
            out.kind = Outcome::Failed;
            break;
        }
        if (n == 0) {
            // With 1000 bytes announced, reads of 512 and 488 give Done; an end after the first
            // 512 gives Incomplete.
            out.kind = out.received == out.length ? Outcome::Done : Outcome::Incomplete;
            break;
        }
        // More than announced is as wrong as less.
        if (out.received + n > out.length) {
            // The surplus is counted but not written: 512 + 512 against 1000 announced leaves
            // received at 1024 for the caller to see.
            out.received += n;
            out.kind = Outcome::Incomplete;
            break;
        }
        try {
            local.Write(piece, static_cast<unsigned>(n));
        } catch (const vesk::CException&) {
            // Caught inside the loop so that the remote file is still closed and the partial local
            // file dropped below.
            out.kind = Outcome::WriteFailed;
            break;
        }
        out.received += n;
        SetPos(out.received, out.length, kBarColour, false);
    }
    remote->Close();
    // Closing the local file is part of success. If it throws, kind changes to WriteFailed and the
    // Abort below runs after all.
    if (out.kind == Outcome::Done) {
        try {
            local.Close();
        } catch (const vesk::CException&) {
            out.kind = Outcome::WriteFailed;
        }
    }
    if (out.kind != Outcome::Done)
        local.Abort();
    finish(out.kind == Outcome::Done);
    return out;
}

CUpdate::VersionCheck CUpdate::CheckVersion(vesk::CInternetSession& session, const CString& server,
                                            const ProgramVersion& program, CString* serverText)
{
    std::unique_ptr<vesk::CHttpFile> remote = session.OpenURL(server + kVersionPath);
    if (!remote)
        return VersionCheck::Failed;
    CString line;
    // A false result alone is no failure: an empty reply leaves line empty, fails to parse and
    // ends as NotNewer.
    if (!remote->ReadString(line) && remote->GetFailure())
        return VersionCheck::Failed;
    remote->Close();
    if (serverText)
        *serverText = line;
    return IsNewer(line, program) ? VersionCheck::Newer : VersionCheck::NotNewer;
}

std::optional<ProgramVersion> CUpdate::ParseVersionText(const CString& line)
{
    const std::string& s = line.str();
    // The length test comes first because the loops index all 16 characters without a further
    // check. A trailing blank is enough to have the text refused.
    if (s.size() != 16)
        return std::nullopt;
    ProgramVersion v{};
    for (std::size_t field = 0; field < 4; ++field) {
        unsigned value = 0;
        for (std::size_t i = field * 4; i < field * 4 + 4; ++i) {
            if (s[i] < '0' || s[i] > '9')
                return std::nullopt;
            // "0012" builds up as 0, 0, 1, 12. Four digits reach 9999 at most, so the narrowing to
            // 16 bits below loses nothing.
            value = value * 10 + static_cast<unsigned>(s[i] - '0');
        }
        v[field] = static_cast<std::uint16_t>(value);
    }
    return v;
}

bool CUpdate::IsNewer(const CString& line, const ProgramVersion& program)
{
    // Text that doesn't parse gives an empty optional and so false; an equal version is false too.
    const std::optional<ProgramVersion> server = ParseVersionText(line);
    // 5.9 on the server is older than 6.1 here, even though 9 > 1.
    return server && *server > program;
}

std::optional<ProgramVersion> CUpdate::ReadProgramVersion(const std::filesystem::path& file)
{
    const vesk::Result<vesk::FixedVersionBlock> block = vesk::ReadVersionStamp(file);
    if (!block || block->signature() != vesk::FixedVersionBlock::kSignature)
        return std::nullopt;
    // Each 32-bit half carries two fields, the first in its upper 16 bits: 0x00060001 splits into
    // 6 and 1.
    const std::uint32_t hi = block->fileVersionHigh(), lo = block->fileVersionLow();
    return ProgramVersion{static_cast<std::uint16_t>(hi >> 16), static_cast<std::uint16_t>(hi & 0xFFFF),
                          static_cast<std::uint16_t>(lo >> 16), static_cast<std::uint16_t>(lo & 0xFFFF)};
}

CString CUpdate::VersionText(const ProgramVersion& v) { return CString::Format("%u.%u.%u.%u", v[0], v[1], v[2], v[3]); }
