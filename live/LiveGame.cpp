#include "live/LiveGame.h"

#include <iostream>

#include "base/ErrorText.h"
#include "config/XdgPaths.h"
#include "live/Options.h"
#include "shell/World.h"
#include "window/SfmlMessages.h"

bool LiveGame::open(const Options& options, const Script* script, const SettingsFile& settings,
                    const StateFile& state) {
  if (const std::string problem = display.problem(); !problem.empty()) {
    error = "cannot open the game window: " + problem;
    return false;
  }
  SfmlMessages::follow();
  // Without a sound device no audio object is made at all, and the game plays silent.
  liveMusic.emplace();
  if (liveMusic->silent()) {
    std::cerr << "ostrevanne: no sound device; playing without sound\n";
  }
  music.next = &*liveMusic;
  volume.level = state.volume;
  volume.muted = state.muted;
  if (volume.gain() != Volume::kMax) {
    music.setVolume(volume.gain());
  }

  unsigned scale = options.scale;
  if (scale != 0) {
    // A window larger than the screen would hang off it.
    const sf::VideoMode screen = sf::VideoMode::getDesktopMode();
    const unsigned fits = Options::fittingScale(scale, screen.width, screen.height);
    if (fits != scale) {
      std::cerr << ErrorText::line(
          "ostrevanne", "--scale " + std::to_string(scale) + " does not fit the " +
                            std::to_string(screen.width) + "x" + std::to_string(screen.height) +
                            " screen; using --scale " + std::to_string(fits));
      scale = fits;
    }
  }
  // --scale and --fullscreen win over the remembered window, for this run.
  const sf::VideoMode screen = sf::VideoMode::getDesktopMode();
  const sf::Vector2u size =
      scale == 0 ? StateFile::shrunkToFit(state.windowSize, {screen.width, screen.height})
                 : sf::Vector2u(scale * World::kWidth, scale * World::kHeight);
  window.emplace();
  if (!window->open(size, options.fullScreen || (scale == 0 && state.fullScreen))) {
    error = "cannot open the game window";
    return false;
  }
  // F11's re-creation holds the keyboard on the game's own connection meanwhile.
  window->keyboard = display.display;
  layout.emplace(display.display);
  bindings = settings.bindings;
  const KeyBindings::Action& pauseAction = bindings.actions[bindings.actionNamed("pause")];
  pause.keys = pauseAction.keys;
  pause.padButtons = pauseAction.buttons;
  pause.pauseOnFocusLoss = settings.pauseOnFocusLoss;
  pads.emplace(XdgPaths::padMappingsFile());
  pads->notice = [](const std::string& line) { std::cerr << ErrorText::line("ostrevanne", line); };
  player.emplace(*window, *layout, bindings, *pads);
  if (script) {
    replay.emplace(*script, *player);
  }
  frame.emplace(*window);
  pauseScreen.emplace();
  manners.emplace(display.display);
  screensaver.emplace(display.display);
  frame->watch = [this](const sf::Event& event) {
    // A pause may start after this pass, and a screenshot is of it: its frame is kept.
    // While paused, the frame shown is kept already.
    screensaver->see(event);
    const bool pausing = pause.see(event);
    if ((screenshot.see(event) || pausing) && !wasPaused) {
      frame->keepFrame = true;
    }
  };
  FrameTarget* shown = &*frame;
  if (script) {
    watch.emplace(*window, *frame, *script);
    shown = &*watch;
  }
  shell =
      std::make_unique<Shell>(*shown, replay ? static_cast<KeySource&>(*replay) : *player, music);
  runner.emplace(*shell, music, *shown);
  return true;
}

const PassRecord* LiveGame::step() {
  manners->dress(*window);
  // The pad as this pass reads it. Its pause button acts as the pause keys do in the
  // pass's events: a pause begun here keeps this pass's frame and shows from the next.
  const bool paused = pause.paused;
  pads->poll();
  if (pads->touched) {
    screensaver->padInput();
  }
  for (const int button : pads->pressed) {
    if (pause.padPress(button, window->focused) && !wasPaused) {
      frame->keepFrame = true;
    }
  }
  const PassRecord* record = nullptr;
  if (paused) {
    pauseScreen->show(*frame);
  } else if (watch && !watch->runsPass()) {
    watch->idle();
  } else {
    record = &runner->pass();
    if (watch) {
      watch->passed();
    }
  }
  frame->saveScreenshots(screenshot);
  pause.settle(window->focused);
  pauseBegan = false;
  if (pause.paused != wasPaused) {
    wasPaused = pause.paused;
    pauseScreen->follow(pause.paused, *window, *liveMusic);
    pauseBegan = pause.paused;
  }
  screensaver->update(pause.paused, ScreensaverHold::Clock::now());
  // The volume keys, unless the player gave them to an action.
  for (const sf::Keyboard::Key key : window->pressed) {
    if (!bindings.binds(key) && volume.press(key)) {
      music.setVolume(volume.gain());
    }
  }
  window->pressed.clear();
  return record;
}

void LiveGame::remember(StateFile& state) const {
  state.fullScreen = window->fullScreen;
  state.windowSize = window->windowedSize;
  state.volume = volume.level;
  state.muted = volume.muted;
}
