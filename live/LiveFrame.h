#pragma once

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "live/DrawGate.h"
#include "shell/FrameTarget.h"
#include "window/GameWindow.h"
#include "window/NoDrawing.h"

class Screenshot;

// The game's window as the live shell sees it: every call goes on to the GameWindow, each
// event is shown to `onEvent` on its way (the one route of the keys the live game acts on
// between passes, whoever reads the events), and a pass's frame is kept when asked, for the
// pause picture and for screenshots. The overlay (notices, the title's prompt) is drawn over
// each frame after it is kept and before it is presented: it is in the window only, never
// in a kept frame or a screenshot.
//
// A pass that nobody will see (the window unmapped or wholly covered, and no frame to keep)
// is drawn on nothing: the game runs on at its pace and costs little more than its steps.
// The pass after the window is back in view is drawn and shown as ever.
//
// A pass whose picture is known to be the one the window shows is not drawn either: where
// the last pass's picture went through X and the window still shows it untouched
// (GameWindow::showsLastPicture), no frame is to be kept, and `pictureKey` says the
// picture is made of what made that one, on the same view. The key is asked at the level's
// first draw (DrawGate); the pass then draws nothing, and nothing is finished, read back or
// put. With OSTREVANNE_CHECK_REUSE=1 (for the tests) such a pass is drawn and shown anyway,
// and its picture compared with the last one shown: a difference is a line on standard
// error, and the count of passes a line when the frame goes.
class LiveFrame : public FrameTarget {
 public:
  explicit LiveFrame(GameWindow& window);
  ~LiveFrame();
  LiveFrame(const LiveFrame&) = delete;
  LiveFrame& operator=(const LiveFrame&) = delete;

  bool isOpen() const override { return window.isOpen(); }
  bool pollEvent(sf::Event& event) override;
  void close() override { window.close(); }
  // Begins a pass's drawing: whether it is drawn at all is settled here.
  void clear(const sf::Color& colour) override;
  sf::RenderTarget& world() override;
  void setView(const sf::View& view) override { window.setView(view); }
  // Presents the frame, first keeping it when keepFrame is set, then drawing the overlay.
  void display() override;
  // Draws the overlay on TARGET, whose view is in its own pixels, with the world's picture
  // at PICTURE there.
  void drawOverlay(sf::RenderTarget& target, const GameWindow::Picture& picture) const;
  // The kept frame at the window's scale now (a whole one, at least 1).
  sf::Image keptPicture() const;
  // F12's pictures, once the frame asked for is kept; the lines printed.
  std::vector<std::string> saveScreenshots(Screenshot& screenshot) const;

  GameWindow& window;
  std::function<void(const sf::Event&)> onEvent;
  std::function<void(sf::RenderTarget&, const GameWindow::Picture&)> overlay;
  // What the pass's picture is made of, the overlay's too, read once the level's step is
  // done: equal keys, equal pictures on equal views. None where it cannot be told (then
  // the pass is drawn).
  std::function<std::optional<std::string>()> pictureKey;
  // Appends VALUE (a number or a flag) to a KEY, byte for byte.
  template <typename Number>
  static void addToKey(std::string& key, Number value) {
    static_assert(std::is_arithmetic_v<Number>);
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
  }
  bool keepFrame = false;  // keep the next presented frame (cleared when kept)
  bool hasKept = false;
  sf::Texture kept;        // the last kept frame, as the window showed it
  unsigned keptScale = 1;  // its pixels a world pixel

  // Passes not drawn since the picture was the one shown (with the check: that were drawn
  // and compared), and of those the ones whose picture differed.
  unsigned long reused = 0;
  unsigned long differed = 0;
  unsigned long passesShown = 0;  // drawn and presented

 private:
  void keep();
  // The pass's key with the view it was drawn with; none when the level gives none.
  std::optional<std::string> keyNow() const;
  // At the level's first draw: whether the pass is drawn (then the world is cleared).
  bool opens();
  void compareShown();

  const bool check;       // OSTREVANNE_CHECK_REUSE: reused passes drawn and compared
  bool unseen = false;    // this pass is drawn on nothing
  bool gated = false;     // this pass may show the picture shown, asked at its first draw
  bool shown = false;     // this pass's picture is the one shown: not drawn
  bool checking = false;  // this pass's picture is compared with the one shown
  sf::Color clearColour;
  sf::View drawView;                   // the view this pass is drawn with
  std::optional<std::string> passKey;  // the key this pass was drawn by, once asked
  std::optional<std::string> lastKey;  // of the picture put last, while the window shows it
  sf::Image lastPicture;               // the picture put last, for the check
  NoDrawing nothing;
  DrawGate gate;
};
