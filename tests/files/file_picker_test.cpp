#include "files/file_picker.h"

#include <gtest/gtest.h>

#include <fstream>

#include "files/files_fixture.h"
#include "screen/input.h"
#include "textscreens/text_screen.h"
#include "textscreens/text_viewer.h"

namespace {

constexpr const char* kHalley =
    "Halley           0.5859781 0.96714291 162.26269  58.42008 111.33249  2446467.395317  5.50 1P/Halley";

// Enter on a line chooses it only when the line the selection reads back from the file is the
// line the viewer shows, whatever ends the lines.
TEST(ElementSelection, EnterChoosesTheLineShownWhateverEndsTheLines) {
  for (const char* end : {"\r\n", "\n", "\r"}) {
    const std::filesystem::path dir = filestest::ScratchDataDir("picker_line_ends");
    {
      std::ofstream out(dir / "ONE.CMT", std::ios::binary);
      out << "Comets" << end << kHalley << end << "\x1A" << "junk after the end of the file" << end;
    }
    state.minorCount = 0;
    textScreens.resumeName = "ONE.CMT";
    textScreens.viewerMode = 1;
    ASSERT_TRUE(LoadViewerFile());
    ASSERT_EQ(textViewer.lineCount, 2) << "line end " << static_cast<int>(end[0]);
    EXPECT_FALSE(SelectElementLine(kInputEnter));
    EXPECT_EQ(textViewer.lineMark[2], 101) << "line end " << static_cast<int>(end[0]);
  }
}

}  // namespace
