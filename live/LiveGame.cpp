/*
 * Sets up one live run and steps it. open() goes from display to sound to window, and wire() then
 * joins keys, frame and shell; step() and remember() need open() to have succeeded, since they use
 * what it made without checking. Events change the pause state through the lambda set in wire(),
 * and step() acts on the result once the pass or the pause picture is done.
 */
#include "live/LiveGame.h"

#include <iostream>

#include "base/ErrorText.h"
#include "live/Options.h"
#include "shell/World.h"

bool LiveGame::open(const Options& options, const Script* script, const SettingsFile& settings,
                    const StateFile& state) {
  if (const std::string problem = display.problem(); !problem.empty()) {
    error_ = "cannot open the game window: " + problem;
    return false;
  }
  openSound(state);
  if (!openWindow(options, state)) {
    error_ = "cannot open the game window";
    return false;
  }
  wire(script, settings);
  return true;
}

void LiveGame::openSound(const StateFile& state) {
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
}

bool LiveGame::openWindow(const Options& options, const StateFile& state) {
  const sf::VideoMode screen = sf::VideoMode::getDesktopMode();
  // A scale of 0 stands for no --scale: the remembered size and full-screen mode then apply.
  unsigned scale = options.scale;
  if (scale != 0) {
    // A window larger than the screen would hang off it.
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
  const sf::Vector2u size =
      scale == 0 ? StateFile::shrunkToFit(state.windowSize, {screen.width, screen.height})
                 : sf::Vector2u(scale * World::kWidth, scale * World::kHeight);
  const bool fullScreen = options.fullScreen || (scale == 0 && state.fullScreen);
  window.emplace();
  if (!window->open(size, fullScreen)) {
    return false;
  }
  // The remembered size goes in as it was, not as shrunk to this screen.
  windowAtStart = {fullScreen, scale == 0 ? state.windowSize : size};
  // F11's re-creation holds the keyboard on the game's own connection meanwhile.
  window->keyboard = display.display;
  return true;
}

void LiveGame::wire(const Script* script, const SettingsFile& settings) {
  layout.emplace(display.display);
  bindings = settings.bindings;
  const KeyBindings::Action& pauseAction = bindings.actions[bindings.actionNamed("pause")];
  pause.keys = pauseAction.keys;
  // SFML numbers pad buttons from 0 to ButtonCount - 1, so ButtonCount matches none of them when
  // the action has no button.
  pause.padButton = pauseAction.buttons.empty() ? unsigned{sf::Joystick::ButtonCount}
                                                : static_cast<unsigned>(pauseAction.buttons[0]);
  pause.pauseOnFocusLoss = settings.pauseOnFocusLoss;
  liveKeys.emplace(*window, *layout, bindings);
  if (script) {
    replay.emplace(*script, *liveKeys);
  }
  frame.emplace(*window);
  pauseScreen.emplace();
  hints.emplace(display.display);
  screensaver.emplace(display.display);
  frame->onEvent = [this](const sf::Event& event) {
    // A pause may start after this pass, and a screenshot is of it: its frame is kept.
    // While paused, the frame shown is kept already.
    screensaver->noteInput(event);
    // Called on its own line so that it sees every event: inside the condition below, a counted
    // screenshot press would skip it.
    const bool pausing = pause.handle(event, window->focused);
    if ((screenshot.countPress(event) || pausing) && !wasPaused) {
      frame->keepFrame = true;
    }
  };
  // The shell and the runner get the same outermost target: the frame, or for a script the watcher
  // laid over it.
  FrameTarget* shown = &*frame;
  if (script) {
    watcher.emplace(*window, *frame, *script);
    shown = &*watcher;
  }
  shell_ =
      std::make_unique<Shell>(*shown, replay ? static_cast<KeySource&>(*replay) : *liveKeys, music);
  runner.emplace(*shell_, music, *shown);
}

// Null comes back when the watcher holds the pass as well as when the game is paused.
const PassRecord* LiveGame::step() {
  hints->applyTo(*window);
  const PassRecord* record = nullptr;
  if (pause.paused) {
    pauseScreen->show(*frame);
  } else if (watcher && !watcher->runsPass()) {
    watcher->idle();
  } else {
    record = &runner->pass();
    if (watcher) {
      watcher->passed();
    }
  }
  frame->saveScreenshots(screenshot);
  pause.judgeFocus(window->focused);
  pauseBegan_ = false;
  // Compared only after both the events and the focus have had their say, so a pause from either
  // is noticed here once. pauseScreen gets liveMusic itself, so what it does to the sound does not
  // pass through music.
  if (pause.paused != wasPaused) {
    wasPaused = pause.paused;
    pauseScreen->pauseChanged(pause.paused, *window, *liveMusic);
    pauseBegan_ = pause.paused;
  }
  screensaver->update(pause.paused, ScreensaverHold::Clock::now());
  // The volume keys, unless the player gave them to an action.
  for (const sf::Keyboard::Key key : window->pressed) {
    // binds() comes first, so a key bound to an action leaves the volume untouched.
    if (!bindings.binds(key) && volume.press(key)) {
      music.setVolume(volume.gain());
    }
  }
  // Emptied after use, or the same press would change the volume again next step.
  window->pressed.clear();
  return record;
}

void LiveGame::remember(StateFile& state) const {
  state.keepWindow(windowAtStart, window->fullScreen, window->windowedSize);
  state.volume = volume.level;
  state.muted = volume.muted;
}
