#pragma once
// The parts of the view modes that need no window: reading the four
// selection fields of the display bar, stepping field 1 to the previous or
// next sheet, and finding and running the two transfer tools.

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Result.h"

namespace view_modes {

using FieldTexts = std::array<vesk::CString, 4>;
using Selection = std::array<int, 4>;

// The leading digits of a field (after blanks) as a number; 0 when there are
// none. A text of many digits gives a number above any sheet count instead of
// overflowing.
int ParseSheetNumber(const vesk::CString& text);
// "%d", or empty for 0.
vesk::CString NumberText(int number);

// Takes the selection from the texts. A later field holding the number of an
// earlier one is emptied (field 2 may equal field 1 while direct is on); a
// number outside 1..count is refused, and its field gets the old selection back.
void ReadSelectionFields(FieldTexts& texts, Selection& selected, bool direct, int count);

// Moves field 1 one sheet forward (next) or back, staying within 1..count; a
// field that held the new number takes field 1's old text.
void StepSelectedSheet(FieldTexts& texts, bool direct, int count, bool next);

// The tool's program beside the editor's own program, else in the current
// folder; empty when neither has it.
std::filesystem::path FindTool(const std::filesystem::path& programFolder, const std::filesystem::path& currentFolder,
                               std::string_view name);

// Starts the program with the arguments and waits, without a time limit,
// until it ends. An error when it could not be started.
vesk::Status RunAndWait(const std::filesystem::path& program, const std::vector<std::string>& args);

}  // namespace view_modes
