#include "live/LiveGame.h"

#include <cctype>
#include <iostream>

#include "base/ErrorText.h"
#include "config/PlayerFolders.h"
#include "live/Options.h"
#include "live/WindowKeys.h"
#include "overlay/KeyWords.h"
#include "overlay/PauseScreen.h"
#include "shell/World.h"
#include "window/SfmlMessages.h"

bool LiveGame::open(const Options& options, const Script* script, const SettingsFile& settings,
                    const StateFile& state) {
  if (const std::string problem = display.problem(); !problem.empty()) {
    error_ = "cannot open the game window: " + problem;
    return false;
  }
  SfmlMessages::follow();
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
  pause.padButtons = pauseAction.buttons;
  pause.pauseOnFocusLoss = settings.pauseOnFocusLoss;
  pads.emplace(PlayerFolders::padMappingsFile());
  pads->notice = [this](const std::string& line) { padChanged(line); };
  liveKeys.emplace(*window, *layout, bindings, *pads);
  if (script) {
    replay.emplace(*script, *liveKeys);
  }
  frame.emplace(*window);
  text.load();
  pauseScreen.emplace(text);
  notices.emplace(text);
  notices->enabled = settings.notices;
  titlePrompt.emplace(text);
  watchState.emplace(text);
  frame->overlay = [this](sf::RenderTarget& target, const GameWindow::Picture& picture) {
    drawOverlay(target, picture);
  };
  // At rest, a pad's press ends the wait as a key's does.
  window->outside.every = [this] { return pads->lookEveryMs(); };
  window->outside.came = [this] { return pads->waiting(); };
  frame->pictureKey = [this] { return pictureKey(); };
  hints.emplace(display.display);
  screensaver.emplace(display.display);
  // Every event of the window, whoever reads it (a pass, the pause picture, the watcher
  // waiting), comes to handle() on its way.
  frame->onEvent = [this](const sf::Event& event) { handle(event); };
  if (script) {
    watcher.emplace(*window, *frame, *script);
  }
  shell_ =
      std::make_unique<Shell>(*frame, replay ? static_cast<KeySource&>(*replay) : *liveKeys, music);
  runner.emplace(*shell_, music, *frame);
}

void LiveGame::handle(const sf::Event& event) {
  screensaver->noteInput(event);
  // A pause may start after this pass, and a screenshot is of it: its frame is kept.
  // While paused, the frame shown is kept already.
  const bool pausing = pause.handle(event);
  bool keepFrame = pausing;
  if (pausing && !wasPaused) {
    // The sign follows this pass at once: no wait for the next pass's deadline.
    window->skipNextPace();
  }
  const WindowKey key = event.type == sf::Event::KeyPressed
                            ? windowKeyOf(event.key, bindings, watcher.has_value())
                            : WindowKey::None;
  switch (key) {
    case WindowKey::FullScreen:
      toggleFullScreen();
      break;
    case WindowKey::Screenshot:
      keepFrame = askScreenshot(event) || keepFrame;
      break;
    case WindowKey::Volume:
      changeVolume(event.key.code);
      break;
    case WindowKey::Watcher:
      watcher->steer(event.key.code);
      watchShownUntil = std::chrono::steady_clock::now() + Notices::kShownFor;
      // The frame of the pass this event came in is the one the watching stops on.
      if (watcher->paused && !pause.paused) {
        frame->keepFrame = true;
      }
      break;
    case WindowKey::None:
      // Only a game key's press is the game's: Alt+Enter's Return is not.
      liveKeys->taps.note(event);
      // A key of the game's own: a player trying keys. The window's keys (F11, F12, the
      // volume) leave the title's prompt as it is.
      if (event.type == sf::Event::KeyPressed && bindings.binds(event.key.code)) {
        titlePrompt->keyPressed();
      }
      break;
  }
  // With no pass to come, the frame kept is the one shown, and stays to be shown.
  if (keepFrame && !wasPaused && !watchRests()) {
    frame->keepFrame = true;
  }
}

void LiveGame::toggleFullScreen() {
  window->askFullScreenToggle();
  if (watcher) {
    watcher->windowRemade();
  }
}

bool LiveGame::askScreenshot(const sf::Event& event) {
  return screenshot.countPress(event);
}

void LiveGame::changeVolume(sf::Keyboard::Key key) {
  if (volume.press(key)) {
    music.setVolume(volume.gain());
    notify(volume.muted ? "MUTED" : "VOLUME " + std::to_string(volume.level) + "%");
  }
}

const PassRecord* LiveGame::step() {
  hints->applyTo(*window);
  // The pad as this pass reads it. Its pause button acts as the pause keys do in the
  // pass's events: a pause begun here keeps this pass's frame and shows from the next.
  const bool paused = pause.paused;
  pads->poll();
  if (pads->touched) {
    screensaver->padInput();
  }
  if (!pads->pressed.empty()) {
    titlePrompt->keyPressed();
  }
  for (const int button : pads->pressed) {
    if (pause.padPress(button, window->focused) && !wasPaused) {
      frame->keepFrame = true;
    }
  }
  const PassRecord* record = nullptr;
  if (paused) {
    // A pad's press that ended the pause needs no paused picture, nor its rest.
    if (pause.paused) {
      restPaused();
    }
    // What was pressed while no pass ran is no pass's.
    liveKeys->taps.forget();
  } else if (watcher && !watcher->runsPass()) {
    watchIdle();
    liveKeys->taps.forget();
  } else {
    // A step while the watching is paused: its frame is the one to show until the next.
    frame->keepFrame = frame->keepFrame || (watcher && watcher->paused);
    record = &runner->pass();
    keyTime.reset();
    if (watcher) {
      watcher->passed();
    }
  }
  noteScreenshots(frame->saveScreenshots(screenshot));
  pause.judgeFocus(window->focused);
  pauseBegan_ = false;
  if (pause.paused != wasPaused) {
    wasPaused = pause.paused;
    pauseChanged(pause.paused);
    pauseBegan_ = pause.paused;
    // Back from the sign to a watching still paused: its picture is drawn without it.
    window->pictureDue = window->pictureDue || !pause.paused;
  }
  screensaver->update(pause.paused, ScreensaverHold::Clock::now());
  // Under --replay the script presses the keys, not the player. The title is in view once
  // it has risen to its place.
  const Level0& title = shell_->titleScreen;
  titlePrompt->follow(
      !replay && shell_->currentIndex == 0 && !pause.paused,
      title.splashTicks < 0 && title.titleY <= static_cast<float>(title.scrollPauseY));
  return record;
}

void LiveGame::drawOverlay(sf::RenderTarget& target, const GameWindow::Picture& picture) {
  const Notices::Clock::time_point now = keyTime.value_or(Notices::Clock::now());
  notices->draw(target, picture, now);
  titlePrompt->draw(target, picture, promptSaying(), now);
  watchState->draw(target, picture, watchSaying(now));
}

bool LiveGame::overlayChanged() const {
  return notices->changed() || watchState->changed(watchSaying());
}

std::string LiveGame::watchSaying(std::chrono::steady_clock::time_point now) const {
  if (!watcher || !(watcher->paused || now < watchShownUntil)) {
    return {};
  }
  return watcher->state();
}

void LiveGame::watchIdle() {
  watcher->idle();
  if (!window->isOpen() || !frame->hasKept || !(window->pictureDue || overlayChanged())) {
    return;
  }
  window->pictureDue = false;
  drawAtRest("");
  // The next pass draws with the view the last one left.
  window->restoreWorldView();
}

std::string LiveGame::signLine() const {
  // Only a button the pad connected has is named: a pad SDL does not know has no BACK.
  return PauseScreen::line(pause.keys, Gamepad::firstActing(pause.padButtons, pads->first()), text);
}

bool LiveGame::pausedStale() const {
  return overlayChanged() || pauseScreen->signChanged(signLine());
}

void LiveGame::drawAtRest(const std::string& line) {
  pauseScreen->draw(window->screen(), {frame->hasKept ? &frame->kept : nullptr, frame->keptScale},
                    line, [this](sf::RenderTarget& target, const GameWindow::Picture& picture) {
                      frame->drawOverlay(target, picture);
                    });
  window->showScreen();
}

void LiveGame::restPaused() {
  // What changed since the last turn (a notice, a pad) is drawn at once, and what the
  // events bring is drawn on this turn.
  window->pictureDue = window->pictureDue || pausedStale();
  // At rest until the window has an event, or a pad's button may have come.
  window->rest(kRestMs);
  sf::Event event;
  while (frame->pollEvent(event)) {
    if (event.type == sf::Event::Closed ||
        (event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::Escape)) {
      window->close();
    }
  }
  if (!window->isOpen() || !(window->pictureDue || pausedStale())) {
    return;
  }
  window->pictureDue = false;
  drawAtRest(signLine());
}

void LiveGame::pauseChanged(bool paused) {
  if (paused) {
    liveMusic->hold();
    // The sign goes up at once, not a pass later.
    window->pictureDue = true;
    return;
  }
  liveMusic->release();
  // The next pass draws with the view the last one left, as if no pause had been.
  window->restoreWorldView();
  window->restartPacing();
}

std::string LiveGame::promptSaying() const {
  // The start key, or the pad's start button when the pad there has one to press.
  const KeyBindings::Action& start = bindings.actions[bindings.actionNamed("start")];
  const std::optional<int> button = Gamepad::firstActing(start.buttons, pads->first());
  return "PRESS " +
         (button ? KeyWords::padButton(*button) : KeyWords::either(start.keys, std::nullopt));
}

std::optional<std::string> LiveGame::pictureKey() {
  if (shell_->currentIndex != 0) {
    return std::nullopt;
  }
  const Level0::DrawState title = shell_->titleScreen.drawState();
  std::string key;
  LiveFrame::addToKey(key, title.logo);
  LiveFrame::addToKey(key, title.starFrame);
  LiveFrame::addToKey(key, title.titleAbove);
  LiveFrame::addToKey(key, title.titleX);
  LiveFrame::addToKey(key, title.titleY);
  // The overlay as drawOverlay() draws it: whatever it draws belongs here.
  keyTime = Notices::Clock::now();
  LiveFrame::addToKey(key, notices->count(*keyTime));
  LiveFrame::addToKey(key, notices->changes);
  const bool prompt = titlePrompt->due(*keyTime);
  LiveFrame::addToKey(key, prompt);
  if (prompt) {
    key += promptSaying();
  }
  const std::string watching = watchSaying(*keyTime);
  LiveFrame::addToKey(key, watching.size());
  key += watching;
  return key;
}

void LiveGame::padChanged(const std::string& line) {
  // A pad's name is the maker's bytes: escaped for the terminal as any outside text is.
  std::cerr << ErrorText::line("ostrevanne", ErrorText::escaped(line));
  std::string shown = line;
  for (char& letter : shown) {
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  }
  notify(shown);
}

void LiveGame::noteScreenshots(const std::vector<std::string>& lines) {
  const std::string saved = Screenshot::kSaved;
  for (const std::string& line : lines) {
    if (line.compare(0, saved.size(), saved) == 0) {
      notify("SCREENSHOT SAVED\n" + line.substr(line.find_last_of('/') + 1));
    } else {
      notify("NO SCREENSHOT (SEE OSTREVANNE.LOG)");
    }
  }
}

void LiveGame::remember(StateFile& state) const {
  state.keepWindow(windowAtStart, window->fullScreen, window->windowedSize);
  state.volume = volume.level;
  state.muted = volume.muted;
}
