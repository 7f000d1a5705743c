#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "platform/text_console.h"

using namespace platform;

namespace {

char CharAt(int column, int row) { return static_cast<char>(TextPage()[((row - 1) * 80 + column - 1) * 2]); }
uint8_t AttrAt(int column, int row) { return TextPage()[((row - 1) * 80 + column - 1) * 2 + 1]; }

std::string Row(int row) {
  std::string s;
  for (int c = 1; c <= 80; ++c) s += CharAt(c, row);
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

TEST(TextConsole, WritesInTheWindowWithColoursAndWraps) {
  TextModeReset();
  TextWindow(3, 2, 7, 4);   // 5 columns, 3 rows
  TextColour(14);
  TextBackground(9);        // shows as 1
  TextWrite("abcdefg");
  EXPECT_EQ(Row(2), "  abcde");
  EXPECT_EQ(Row(3), "  fg");
  EXPECT_EQ(AttrAt(3, 2), 0x1E);
  EXPECT_EQ(TextWhereX(), 3);
  EXPECT_EQ(TextWhereY(), 2);
  TextWrite("\r\nxy\r\nzz");   // the third line is the last: a further line scrolls
  TextWriteLine("");
  EXPECT_EQ(Row(2), "  xy");
  EXPECT_EQ(Row(3), "  zz");
  EXPECT_EQ(Row(4), "");
  EXPECT_EQ(Row(1), "");        // outside the window nothing moved
}

TEST(TextConsole, InsertLineMovesTheRowsBelowDownWithinTheWindow) {
  TextModeReset();
  for (int r = 1; r <= 25; ++r) {
    TextGotoXY(1, r);
    TextWrite(std::string(1, static_cast<char>('A' + r - 1)));
  }
  TextWindow(1, 10, 80, 12);
  TextGotoXY(5, 2);   // screen row 11
  TextSetAttribute(0x4F);
  TextInsertLine();
  EXPECT_EQ(Row(10), "J");
  EXPECT_EQ(Row(11), "");
  EXPECT_EQ(AttrAt(1, 11), 0x4F);   // the new row takes the current colours
  EXPECT_EQ(Row(12), "K");          // L dropped out at the window's bottom
  EXPECT_EQ(Row(13), "M");
  TextGotoXY(1, 1);
  TextDeleteLine();
  EXPECT_EQ(Row(10), "");
  EXPECT_EQ(Row(11), "K");
  EXPECT_EQ(Row(12), "");
}

TEST(TextConsole, ThePageCopiesOutAndBackWhole) {
  TextModeReset();
  TextWrite("saved \xC9\xCD\xBB");
  uint8_t copy[kTextPageBytes];
  std::memcpy(copy, TextPage(), sizeof copy);
  TextSetAttribute(0x70);
  TextClearScreen();
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(AttrAt(1, 1), 0x70);
  std::memcpy(TextPage(), copy, sizeof copy);
  EXPECT_EQ(Row(1), "saved \xC9\xCD\xBB");
  EXPECT_EQ(AttrAt(1, 1), 0x07);
  // The text form shows the box corners as Unicode.
  const std::string text = TextScreenUtf8();
  EXPECT_EQ(text.substr(0, text.find('\n')), "saved \u2554\u2550\u2557");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
}

TEST(TextConsole, ClearToEndOfLineAndCursorShape) {
  TextModeReset();
  TextWrite("0123456789");
  TextGotoXY(4, 1);
  TextClearEol();
  EXPECT_EQ(Row(1), "012");
  EXPECT_TRUE(TextCursorVisible());
  TextSetCursorShape(0x20, 0);   // the "off" shape 2000h
  EXPECT_FALSE(TextCursorVisible());
  TextSetCursorShape(6, 7);
  EXPECT_TRUE(TextCursorVisible());
  TextGotoXY(81, 1);   // outside the window: ignored
  EXPECT_EQ(TextWhereX(), 4);
}

TEST(TextConsole, RendersCellsInTheirColours) {
  TextModeReset();
  TextSetAttribute(0x1F);
  TextWrite("\xDB");   // the full block: every pixel foreground
  static uint8_t pixels[kTextPixelWidth * kTextPixelHeight];
  RenderTextScreen(pixels);
  EXPECT_EQ(pixels[0], 15);
  EXPECT_EQ(pixels[7 + 15 * kTextPixelWidth], 15);
  EXPECT_EQ(pixels[8], 0);   // the next cell, blank on black
}

}  // namespace

#include <filesystem>

#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/png_image.h"

namespace {

TEST(TextConsole, AShotOfTheTextScreenIs640By400InTheTextColours) {
  platform::CloseGraphics();
  TextModeReset();
  TextSetAttribute(0x4E);   // yellow on red
  TextWrite("\xDB ");
  const std::string path =
      (std::filesystem::path(LUMEN_TEST_OUTPUT_DIR) / "text_screen_shot.png").string();
  ASSERT_TRUE(WriteShotPng(path));
  IndexedImage image;
  ASSERT_TRUE(ReadIndexedPng(path, image));
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 400);
  auto rgb = [&](int x, int y) {
    const int i = image.indices[y * 640 + x];
    return std::array<int, 3>{image.palette[i * 3], image.palette[i * 3 + 1], image.palette[i * 3 + 2]};
  };
  EXPECT_EQ(rgb(0, 0), (std::array<int, 3>{0xFF, 0xFF, 0x55}));   // the block, yellow
  EXPECT_EQ(rgb(12, 8), (std::array<int, 3>{0xAA, 0x00, 0x00}));  // the blank, red
  EXPECT_EQ(rgb(20, 20), (std::array<int, 3>{0, 0, 0}));          // untouched cells
}

}  // namespace
