#pragma once

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/System/Vector2.hpp>
#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "process/DisplayHandle.h"
#include "shell/FrameTarget.h"
#include "shell/World.h"
#include "window/FramePacer.h"
#include "window/KeyRepeats.h"
#include "window/KeyboardGrab.h"
#include "window/Presenter.h"
#include "window/WindowWatch.h"

// The live side of the frame target: the game's window.
//
// At 512x480 the world is drawn straight into the window, two window pixels a world pixel.
// At any other size (a resized window, --scale, full screen) the world is drawn at its own
// size into a 256x240 texture, which display() then shows once, unblended, at the largest
// whole scale that fits, centred on black: every world pixel a square of k x k.
//
// On a software renderer, display() shows that texture through X instead (Presenter),
// pixel for pixel the same picture at a fraction of the cost, and the 512x480 window goes
// that way too: every world position is a whole world pixel, so the world drawn at its own
// size and doubled is the picture drawn straight in.
//
// display() also waits for the pass's deadline (FramePacer), in place of the window's own
// frame-rate limit, whose sleeps overshoot and run the game slow. The window tracks its
// focus and its size; no key acts here. Its caller asks for full screen and back
// (askFullScreenToggle), which is done once the window's events are all read. The desktop's
// auto-repeat is off in every window it makes: a key held is one press.
//
// A window the player cannot see (unmapped, or wholly covered) is not presented: a pass that
// keeps a frame (the pause's, F12's) is drawn and paced as ever, so what it keeps is the
// same; the others its caller draws on nothing (displayUnseen).
// For a game at rest (paused), rest() waits on the X connection until something comes,
// and pictureDue says when the picture must be drawn again: the window made, resized,
// exposed or back in view, or its focus changed.
//
// It holds SFML's window and shows only what its callers need: the frame target's calls,
// the window's size and title, and for the pause picture the window itself in window
// pixels (screen(), showScreen()).
class GameWindow : public FrameTarget {
 public:
  // Where the world's picture goes in a window of `size`: its top-left corner and scale.
  struct Picture {
    float scale;
    sf::Vector2f origin;
  };
  static Picture fit(sf::Vector2u size);

  // Opens the window at `windowedSize`, or full screen in the desktop's mode; false when
  // no window opened.
  bool open(sf::Vector2u windowedSize, bool fullScreen);

  bool isOpen() const override { return window.isOpen(); }
  bool pollEvent(sf::Event& event) override;
  void close() override {
    presenter.release();
    window.close();
  }
  void clear(const sf::Color& colour) override;
  sf::RenderTarget& world() override;
  void setView(const sf::View& view) override;
  void display() override;
  // Ends a pass that drew nothing, since nobody could see it: waits for its deadline and
  // shows nothing, even if the window has come back into view meanwhile.
  void displayUnseen();
  // Ends a pass whose picture the window shows already (showsLastPicture): waits for its
  // deadline; nothing is finished, read back or put.
  void displayShown();
  // Whether the window shows the picture the last pass put through X, untouched since: no
  // expose, no resize, no window made again, no OpenGL drawing over it (the pause's), no
  // pass that put nothing. Never on the OpenGL path.
  bool showsLastPicture() { return putLast && presenter.intact(); }

  // The window's size in window pixels (none when closed).
  sf::Vector2u getSize() const { return window.getSize(); }
  void setTitle(const std::string& title) { window.setTitle(title); }
  // The window itself, past the world's path, to draw a picture in window pixels on (the
  // pause's); showScreen() presents it, without waiting for a deadline.
  sf::RenderTarget& screen() { return window; }
  void showScreen() { window.display(); }
  // What the window's back buffer holds, into `texture` of the window's size: a frame drawn
  // straight in, before it is presented.
  void copyTo(sf::Texture& texture) const { texture.update(window); }

  void toggleFullScreen();
  // Full screen, or back, once the events read so far are all read; asked twice, nothing.
  void askFullScreenToggle() { ++pendingToggles; }

  // The pacer counts afresh from the next pass (after a pause or a change of speed).
  void restartPacing() { pacer.started = false; }
  // Passes a second: FramePacer::kPassesPerSecond times 2 to the power `speed`.
  void setPassRate(int speed) {
    pacer.speed = speed;
    pacer.started = false;
  }
  const FramePacer& pacing() const { return pacer; }
  // The view the world was last drawn with, for the window again after something else was
  // drawn on it in window pixels (the pause picture).
  void restoreWorldView() { setView(worldImage.getView()); }
  // Whether the world is drawn straight into the window (at 512x480).
  // Minimised on Windows, the window has no pixels: the world goes into its image, where
  // a frame kept then (the pause's, as the focus goes) is still whole when it comes back.
  bool drawsDirect() const { return direct && !watch.minimised(); }
  // The world as the last pass drew it, when not direct.
  const sf::Texture& worldTexture() const { return worldImage.getTexture(); }
  // Finishes the world image's drawing, which display() leaves undone for a window nobody
  // sees.
  void finishWorld() { worldImage.display(); }
  // The next display() does not wait for its pass's deadline (a pause's first picture).
  void skipNextPace() { paceNext = false; }
  const char* presentWay() const { return presenter.way(); }

  // At rest: returns once an event is there for the window, or something `outside` looks
  // at has come, or after `timeoutMs`; at once when a picture is due.
  void rest(int timeoutMs);
  // What no window event announces (a pad's press): while `every` gives a wait above 0 ms,
  // rest() looks that often, and `came` says whether it came.
  struct Look {
    std::function<int()> every;
    std::function<bool()> came;
  };
  Look outside;
  // Whether the player can see the window at all.
  bool inView() const { return watch.visible; }

  // The programs' own X connection, which holds the keyboard while the window is made
  // again (KeyboardGrab); none: presses in that moment are lost.
  DisplayHandle keyboard = nullptr;

  bool focused = false;
  bool fullScreen = false;
  sf::Vector2u windowedSize;  // the window's size, or the one to come back to from full screen
  bool pictureDue = true;     // what the window shows is gone or stale (for a game at rest)

 private:
  // The hints go on SFML's window itself: the icon, the pointer, the handle.
  friend class WindowHints;

  bool create(bool fullScreen);
  void take(const sf::Event& event);
  void layOut();
  void drawBars(sf::Vector2u size, const sf::FloatRect& picture);

  sf::RenderWindow window;
  unsigned pendingToggles = 0;       // asked for and not yet done
  std::optional<KeyboardGrab> grab;  // held from the last events of the old window to the new
  bool direct = true;                // the world goes straight into the window
  sf::RenderTexture worldImage;      // the world at its own size, when not direct
  FramePacer pacer;
  Presenter presenter;   // on a software renderer, shows the world through X when not direct
  bool paceNext = true;  // the next display() waits for the pass's deadline
  bool resting = false;  // at rest (rest() since the last display())
  bool putLast = false;  // the last display() put its picture through X
  KeyRepeats keyRepeats;
  WindowWatch watch;
  void pace();
};
