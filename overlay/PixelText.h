#pragma once

#include <SFML/Graphics/Image.hpp>
#include <string>
#include <string_view>
#include <vector>

// The game's own text in its pixel font: the glyph sheet img/font.png, which tools/art
// makes from the small font (tools/art/FontSheet.cpp), composed into pictures here. Used
// for what only the live window shows: the pause sign's line, notices and the title's
// prompt. Lower case is written as capitals, a character the font lacks as '?'.
class PixelText {
 public:
  // The sheet's rows: a way of writing each.
  enum Writing { kSign = 0, kNotice = 1, kPrompt = 2 };

  // The sheet's layout, as tools/art/Art.h draws it.
  static constexpr std::string_view kGlyphs = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,'-!?:()/%+_";
  static constexpr int kCellWidth = 7;
  static constexpr int kCellHeight = 9;
  static constexpr int kRows = 3;
  static constexpr int kGlyphHeight = 7;
  static constexpr int kSpaceWidth = 3;
  static constexpr int kLetterGap = 1;
  static constexpr int kLineStep = kGlyphHeight + 3;

  // Loads img/font.png; false (and no text is written) without it.
  bool load();
  // Takes SHEET as the glyph sheet; false when it is not laid out as one.
  bool use(const sf::Image& sheet);
  bool loaded() const { return !widths.empty(); }

  // The width of LINE's ink, in world pixels.
  int width(std::string_view line) const;
  // Paints LINE's glyphs onto PICTURE with the ink's top-left at (left, top), clipped; a
  // ringed writing's ring one pixel beyond.
  void write(sf::Image& picture, int left, int top, std::string_view line, Writing how) const;
  // LINES one below another, each from the left, with a pixel of room on every side for
  // the ring.
  sf::Image picture(const std::vector<std::string>& lines, Writing how) const;
  // TEXT as lines of at most MOST pixels' ink: a '\n' begins a line, words go on to the
  // next line, a word wider than a line is broken. Past MOST_LINES, the last line kept ends
  // in "...". So no text, however long, makes a picture wider than the world.
  std::vector<std::string> wrapped(std::string_view text, int most, std::size_t mostLines) const;

 private:
  std::size_t glyphOf(char symbol) const;

  sf::Image sheet;
  std::vector<int> widths;  // each glyph's, in the order of kGlyphs
};
