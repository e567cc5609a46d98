#pragma once

#include <SFML/Graphics/Texture.hpp>

class GameWindow;
class LiveFrame;
class LiveMusic;

// What the live game does while paused: the window keeps answering (F11, resizing, the close
// button; Escape quits), and shows the frame it was paused on with the pause sign over it.
// No pass runs. The music waits where it was, and the pacer starts afresh on resume.
// At rest: the picture is drawn once, then again only when the window asks for it
// (GameWindow::pictureDue), and between events the game waits on the X connection.
class PauseScreen {
 public:
  // The longest wait between two looks at the pads, which no X event announces.
  static constexpr int kRestMs = 100;

  // Loads the sign (img/paused.png); without it the paused frame shows alone.
  PauseScreen();

  // One turn of the paused window: a wait for an event, the events, then the picture if
  // it is due.
  void show(LiveFrame& frame);
  // At the start and the end of a pause.
  void pauseChanged(bool paused, GameWindow& window, LiveMusic& music);

  sf::Texture sign;
};
