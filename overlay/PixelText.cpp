#include "overlay/PixelText.h"

#include <algorithm>
#include <cctype>

#include "base/DataFile.h"

bool PixelText::load() {
  sf::Image image;
  return DataFile("img/font.png", DataFile::kPicture).loadInto(image) && use(image);
}

bool PixelText::use(const sf::Image& image) {
  widths.clear();
  const sf::Vector2u size = image.getSize();
  if (size.x != kGlyphs.size() * kCellWidth || size.y != kRows * kCellHeight) {
    return false;
  }
  // A glyph runs from its cell's second column to its rightmost drawn one, as row 0,
  // without a ring, shows it.
  for (std::size_t glyph = 0; glyph < kGlyphs.size(); ++glyph) {
    int width = 0;
    for (int x = 1; x < kCellWidth; ++x) {
      for (int y = 1; y <= kGlyphHeight; ++y) {
        if (image
                .getPixel(static_cast<unsigned>(static_cast<int>(glyph) * kCellWidth + x),
                          static_cast<unsigned>(y))
                .a != 0) {
          width = x;
        }
      }
    }
    widths.push_back(width);
  }
  sheet = image;
  return true;
}

std::size_t PixelText::glyphOf(char symbol) const {
  const char capital = static_cast<char>(std::toupper(static_cast<unsigned char>(symbol)));
  const std::size_t found = kGlyphs.find(capital);
  return found == std::string_view::npos ? kGlyphs.find('?') : found;
}

int PixelText::width(std::string_view line) const {
  if (!loaded()) {
    return 0;
  }
  int total = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    total += line[i] == ' ' ? kSpaceWidth : widths[glyphOf(line[i])];
    if (i + 1 < line.size()) {
      total += kLetterGap;
    }
  }
  return total;
}

void PixelText::write(sf::Image& picture, int left, int top, std::string_view line,
                      Writing how) const {
  if (!loaded()) {
    return;
  }
  const sf::Vector2u size = picture.getSize();
  int x = left;
  for (const char symbol : line) {
    if (symbol == ' ') {
      x += kSpaceWidth + kLetterGap;
      continue;
    }
    const std::size_t glyph = glyphOf(symbol);
    const int width = widths[glyph];
    // The cell from the ring's column before the glyph to the one after it: a neighbour's
    // ring falls in the gap between them, never on its ink.
    const int cellLeft = static_cast<int>(glyph) * kCellWidth;
    const int cellTop = static_cast<int>(how) * kCellHeight;
    for (int dy = 0; dy < kCellHeight; ++dy) {
      for (int dx = 0; dx < width + 2 && dx < kCellWidth; ++dx) {
        const sf::Color pixel = sheet.getPixel(static_cast<unsigned>(cellLeft + dx),
                                               static_cast<unsigned>(cellTop + dy));
        const int px = x - 1 + dx;
        const int py = top - 1 + dy;
        if (pixel.a != 0 && px >= 0 && py >= 0 && px < static_cast<int>(size.x) &&
            py < static_cast<int>(size.y)) {
          picture.setPixel(static_cast<unsigned>(px), static_cast<unsigned>(py), pixel);
        }
      }
    }
    x += width + kLetterGap;
  }
}

sf::Image PixelText::picture(const std::vector<std::string>& lines, Writing how) const {
  int widest = 0;
  for (const std::string& line : lines) {
    widest = std::max(widest, width(line));
  }
  const int lineCount = static_cast<int>(lines.size());
  sf::Image result;
  result.create(static_cast<unsigned>(widest + 2),
                static_cast<unsigned>(std::max(0, lineCount * kLineStep - 3) + 2),
                sf::Color::Transparent);
  for (int i = 0; i < lineCount; ++i) {
    write(result, 1, 1 + i * kLineStep, lines[static_cast<std::size_t>(i)], how);
  }
  return result;
}

std::vector<std::string> PixelText::wrapped(std::string_view text, int most,
                                            std::size_t mostLines) const {
  std::vector<std::string> lines;
  // Each pass of the loops either moves on in TEXT or ends a line, and no more lines are
  // made than are kept (and one to know there were more).
  for (std::size_t start = 0; start <= text.size() && lines.size() <= mostLines;) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    const std::string_view paragraph = text.substr(start, end - start);
    std::string line;
    std::size_t lineEnd = 0;  // in PARAGRAPH: where the line's last word ends
    for (std::size_t at = paragraph.find_first_not_of(' ');
         at < paragraph.size() && lines.size() <= mostLines;
         at = paragraph.find_first_not_of(' ', at)) {
      const std::size_t wordEnd = std::min(paragraph.find(' ', at), paragraph.size());
      const std::string_view word = paragraph.substr(at, wordEnd - at);
      // The spaces between two words on a line are kept as written.
      const std::string joined =
          line.empty() ? std::string(word)
                       : line + std::string(paragraph.substr(lineEnd, wordEnd - lineEnd));
      if (width(joined) <= most) {
        line = joined;
        at = wordEnd;
        lineEnd = wordEnd;
      } else if (!line.empty()) {
        lines.push_back(line);  // the word begins the next line
        line.clear();
      } else {
        // Alone too wide: as many of its letters as fit, at least one.
        std::size_t fit = 1;
        while (fit < word.size() && width(word.substr(0, fit + 1)) <= most) {
          ++fit;
        }
        lines.emplace_back(word.substr(0, fit));
        at += fit;
        lineEnd = at;
      }
    }
    if (!line.empty() || paragraph.find_first_not_of(' ') == std::string_view::npos) {
      lines.push_back(line);
    }
    start = end + 1;
  }
  if (lines.size() > mostLines) {
    lines.resize(mostLines);
    if (!lines.empty()) {
      std::string& last = lines.back();
      while (!last.empty() && (width(last + "...") > most || last.back() == ' ')) {
        last.pop_back();
      }
      last += "...";
    }
  }
  return lines;
}
