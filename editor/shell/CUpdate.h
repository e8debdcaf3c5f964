#pragma once
// CUpdate: the progress control of the download dialog (a bar in a sunken
// frame, the percentage and the elapsed time), and the two exchanges with the
// update server: the program archive fetched into a folder, and the version
// text compared with this program's version.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "editor/shell/Timer.h"
#include "platform/base/CString.h"
#include "platform/gfx/GdiTypes.h"
#include "platform/ui/InternetSession.h"
#include "platform/ui/Wnd.h"

// A program version: major, minor, release, build.
using ProgramVersion = std::array<std::uint16_t, 4>;

class CUpdate : public vesk::CWnd {
public:
    // Where the files lie on the update server.
    static constexpr const char* kVersionPath = "/~zav/download/software/veskcolor.txt";
    static constexpr const char* kArchivePath = "/~zav/download/software/veskcolor.zip";
    static constexpr vesk::COLORREF kBarColour = 0x800000;  // dark blue

    // Lays out the bar and the texts for the control's size; an empty bar.
    void Init();
    // The bar at position / maximum; unless forced, a percentage that did not
    // change repaints nothing.
    void SetPos(long long position, long long maximum, vesk::COLORREF colour, bool force);
    // Percentage 0 and the whole bar in the button face; the timer stops
    // only when asked.
    void Reset(bool stopTimer);
    // Reset and start the timer.
    void Start();
    void OnPaint() override;

    int Percentage() const { return percent_; }
    int BarRight() const { return bar_.right; }
    const vesk::gfx::Rect& Frame() const { return frame_; }
    vesk::COLORREF BarColour() const { return barColour_; }
    // How often SetPos repainted (a repaint costs a full redraw of the control).
    int Repaints() const { return repaints_; }
    vesk::CString PercentageText() const;
    vesk::CString TimeText() const;

    // What a download came to.
    struct Outcome {
        enum Kind {
            Done,            // the whole archive is in `path`
            NothingToFetch,  // the server gave no length (or 0): nothing was made
            Failed,          // the server could not be reached or broke off (see failure)
            WriteFailed,     // the file could not be written
            Incomplete,      // fewer bytes came than the server announced
        };
        Kind kind = Failed;
        vesk::HttpFailure failure;
        std::filesystem::path path;
        long long received = 0;
        long long length = 0;
    };
    // Fetches the archive into `folder` under its remote name, 512 bytes at
    // a time, with the bar following. The file only appears when every byte
    // came: a broken, stopped or short download leaves nothing behind.
    // Nothing is unpacked or started.
    Outcome Download(vesk::CInternetSession& session, const vesk::CString& server, const std::filesystem::path& folder);

    enum class VersionCheck { Newer, NotNewer, Failed };
    // Reads the version text from the server and compares it with `program`.
    // On Failed the session's failure says why; a text of the wrong form
    // counts as not newer.
    static VersionCheck CheckVersion(vesk::CInternetSession& session, const vesk::CString& server,
                                     const ProgramVersion& program, vesk::CString* serverText = nullptr);
    // Exactly 16 decimal digits, four fields of four: major, minor, release, build.
    static std::optional<ProgramVersion> ParseVersionText(const vesk::CString& line);
    // Whether the text names a later version: fields compared in order,
    // the first that differs decides.
    static bool IsNewer(const vesk::CString& line, const ProgramVersion& program);
    // The version stamped into a program file; none when it has no record.
    static std::optional<ProgramVersion> ReadProgramVersion(const std::filesystem::path& file);
    static vesk::CString VersionText(const ProgramVersion& v);

private:
    void finish(bool keepBar);

    CTimer timer_;
    vesk::gfx::Rect frame_{};
    vesk::gfx::Rect bar_{};
    vesk::gfx::Rect percentText_{};
    vesk::gfx::Rect timeText_{};
    vesk::COLORREF barColour_ = kBarColour;
    int percent_ = 0;
    int repaints_ = 0;
    // The time a finished download took, shown once the timer stopped.
    vesk::CString finishedTime_;
};
