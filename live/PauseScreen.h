#pragma once

#include <SFML/Graphics/Texture.hpp>

class GameWindow;
class LiveFrame;
class LiveMusic;

// What the live game does while paused: the window keeps answering (F11, resizing, the close
// button; Escape quits), and shows the frame it was paused on with the pause sign over it.
// No pass runs. The music waits where it was, and the pacer starts afresh on resume.
class PauseScreen {
 public:
  static constexpr int kShowsPerSecond = 30;

  // Loads the sign (img/paused.png); without it the paused frame shows alone.
  PauseScreen();

  // One turn of the paused window: its events, then the picture, then a short wait.
  void show(LiveFrame& frame);
  // At the start and the end of a pause.
  void pauseChanged(bool paused, GameWindow& window, LiveMusic& music);

  sf::Texture sign;
};
