#pragma once

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <functional>
#include <string>

class GameWindow;
class LiveFrame;
class LiveMusic;
class PauseState;
class PixelText;

// What the live game does while paused: the window keeps answering (F11, resizing, the close
// button; Escape quits), and shows the frame it was paused on with the pause sign over it.
// No pass runs. The music waits where it was, and the pacer starts afresh on resume.
//
// The sign is the tablet of img/paused.png with a line beneath its word naming the keys that
// resume (and the pad's button, when a pad is connected), written in the game's pixel font
// and the tablet widened to hold it. At rest: the picture is drawn once, then again only
// when the window asks for it (GameWindow::pictureDue), when the overlay changes (a notice
// come or gone) or the sign would say otherwise (a pad come or gone), and between events the
// game waits on the X connection.
class PauseScreen {
 public:
  // The longest wait between two looks at the pads, which no X event announces.
  static constexpr int kRestMs = 100;
  // The tablet's layout, as tools/art/Art.h draws it: the line's top and its room from
  // either edge, the widest the sign grows, and the two columns (one each side, between
  // the rim and the word) repeated to widen it.
  static constexpr int kTabletWidth = 120;
  static constexpr int kMostWidth = 240;
  static constexpr int kLineMargin = 10;
  static constexpr int kLineTop = 26;
  static constexpr int kLeftStretch = 20;
  static constexpr int kRightStretch = 100;

  // Loads the tablet (img/paused.png); without it the paused frame shows alone. PAUSE
  // gives the keys the line names, TEXT the font.
  PauseScreen(const PauseState& pause, const PixelText& text);

  // One turn of the paused window: a wait for an event, the events, then the picture if
  // it is due.
  void show(LiveFrame& frame);
  // The paused picture, presented: the kept frame, the sign (unless not WITH_SIGN: a
  // watched replay waiting), the frame's overlay.
  void draw(LiveFrame& frame, bool withSign = true);
  // At the start and the end of a pause.
  void pauseChanged(bool paused, GameWindow& window, LiveMusic& music);

  // The line for the keys and pad button of PAUSE: all of them when they fit on the
  // widest sign, else fewer.
  static std::string line(const PauseState& pause, bool padConnected, const PixelText& text);
  // The sign with LINE beneath the word.
  static sf::Image sign(const sf::Image& tablet, const PixelText& text, const std::string& line);

  // Whether a pad is connected now: its pause button is then named too. None: no pad.
  std::function<bool()> padConnected;
  // Whether the overlay drawn last is out of date. None: it never is.
  std::function<bool()> overlayChanged;

 private:
  const PauseState& pause;
  const PixelText& text;
  sf::Image tablet;
  // Whether what is shown is out of date: the overlay, or the sign's line.
  bool stale() const;

  std::string shownLine;  // the line the texture holds
  sf::Texture signTexture;
};
