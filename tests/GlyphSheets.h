#pragma once
// Glyph sheets of the font's layout for the tests of the window's own text.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include "overlay/PixelText.h"

// Every glyph INK pixels wide, its ink one row of each writing; 0: blank.
inline PixelText textOfWidth(unsigned ink) {
  PixelText made;
  sf::Image sheet;
  sheet.create(PixelText::kGlyphs.size() * PixelText::kCellWidth,
               PixelText::kRows * PixelText::kCellHeight, sf::Color::Transparent);
  for (unsigned glyph = 0; glyph < PixelText::kGlyphs.size(); ++glyph) {
    for (unsigned row = 0; row < PixelText::kRows; ++row) {
      for (unsigned x = 1; x <= ink; ++x) {
        sheet.setPixel(glyph * PixelText::kCellWidth + x, row * PixelText::kCellHeight + 1,
                       sf::Color::White);
      }
    }
  }
  EXPECT_TRUE(made.use(sheet));
  return made;
}

// Blank: timing needs no ink.
inline const PixelText& blankText() {
  static const PixelText text = textOfWidth(0);
  return text;
}

// A letter and its gap are 6 pixels, a space 4.
inline const PixelText& fiveWideText() {
  static const PixelText text = textOfWidth(5);
  return text;
}
