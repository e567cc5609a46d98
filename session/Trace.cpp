/*
 * Builds one line of JSON per pass at the end of text, which is never cleared here. pass() opens
 * the record, adds the objects of the level that ran and closes it. Every named value goes through
 * key(), whose commas hang on first: opening a brace sets it, and a key or a closed object clears
 * it, so begin and end calls must pair up.
 */
#include "session/Trace.h"

#include <charconv>

#include "actors/Enemy.h"
#include "actors/Player.h"
#include "levels/Level0.h"
#include "shell/Shell.h"

namespace {

void appendFloat(std::string& text, float value) {
  char buffer[32];
  // The shortest decimal that reads back as the same float.
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  text.append(buffer, end);
}

void appendInt(std::string& text, std::int64_t value) {
  char buffer[24];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  text.append(buffer, end);
}

}  // namespace

void Trace::pass(const PassRecord& record, const Shell& shell) {
  beginRecord(record.tick, shell.currentIndex, record.open);
  // The level that ran is told by address, while the index above is read after the pass, so the
  // two need not agree. Any other level leaves only tick, level and open.
  if (record.ran == &shell.titleScreen) {
    title(shell.titleScreen, record.music);
  } else if (record.ran == &shell.stageOne) {
    player(shell.stageOne.player);
    enemy(shell.stageOne.enemy);
  }
  endRecord();
}

// The name goes in unescaped, so it must hold no quote or backslash.
void Trace::key(const char* name) {
  if (!first) {
    text += ',';
  }
  first = false;
  text += '"';
  text += name;
  text += "\":";
}

void Trace::beginObject(const char* name) {
  // key() comes first: it places the comma of the outer object before first is set for the inner
  // one.
  key(name);
  text += '{';
  first = true;
}

void Trace::endObject() {
  text += '}';
  first = false;
}

template <typename Values>
void Trace::array(const char* name, const Values& values) {
  key(name);
  text += '[';
  // Items have no names, so they keep a flag of their own and first stays as key() left it.
  bool firstValue = true;
  for (const auto& v : values) {
    if (!firstValue) {
      text += ',';
    }
    firstValue = false;
    value(v);
  }
  text += ']';
}

void Trace::value(std::int64_t value) {
  appendInt(text, value);
}

// Without this overload a flag would be promoted to an integer and written as 1 or 0. A string
// literal would land here too, so pass text as std::string.
void Trace::value(bool value) {
  text += value ? "true" : "false";
}

void Trace::value(float value) {
  appendFloat(text, value);
}

void Trace::value(const std::string& value) {
  // Music calls are plain words and numbers: nothing to escape.
  text += '"';
  text += value;
  text += '"';
}

void Trace::beginRecord(std::uint64_t tick, std::int32_t level, bool open) {
  text += '{';
  first = true;
  // No overload takes an unsigned 64-bit value, and without the cast the call would be ambiguous.
  field("tick", static_cast<std::int64_t>(tick));
  field("level", level);
  field("open", open);
}

void Trace::endRecord() {
  text += "}\n";
}

void Trace::title(const Level0& t, const std::vector<std::string>& musicCalls) {
  beginObject("title");
  field("splashTicks", t.splashTicks);
  field("titleTicks", t.titleTicks);
  field("starDelay", t.starDelay);
  field("starFrame", t.starFrame);
  field("titleX", t.titleX);
  field("titleY", t.titleY);
  field("scrollPauseY", t.scrollPauseY);
  array("music", musicCalls);
  const sf::IntRect r = t.starsSprite.getTextureRect();
  // The list's type is spelled out because a bare braced list cannot be deduced for Values.
  array("starsRect", std::initializer_list<int>{r.left, r.top, r.width, r.height});
  const sf::Vector2f p = t.titleSprite.getPosition();
  array("titlePos", std::initializer_list<float>{p.x, p.y});
  endObject();
}

// Adds no braces, so these fields lie directly in the object the caller has open.
void Trace::actorFields(const Actor& a) {
  field("active", a.active);
  field("health", a.health);
  field("drawOffsetY", a.drawOffsetY);
  field("height", a.height);
  field("width", a.width);
  field("action", a.action);
  field("sheetRow", a.sheetRow);
  field("boxLeft", a.boxLeft);
  field("boxRight", a.boxRight);
  field("boxTop", a.boxTop);
  field("boxBottom", a.boxBottom);
  field("lastFrame", a.lastFrame);
  field("flipOffset", a.flipOffset);
  field("curFirstColumn", a.curFirstColumn);
  field("curRow", a.curRow);
  field("curFrameDelay", a.curFrameDelay);
  field("frameTimer", a.frameTimer);
  field("frame", a.frame);
  field("onGround", a.onGround);
  field("blockedRight", a.blockedRight);
  field("blockedLeft", a.blockedLeft);
  field("hitCeiling", a.hitCeiling);
  field("walking", a.walking);
  field("drawnFacingRight", a.drawnFacingRight);
  field("facingRight", a.facingRight);
  field("jumpBoosted", a.jumpBoosted);
  field("maxFallSpeed", a.maxFallSpeed);
  field("vy", a.vy);
  field("gravity", a.gravity);
  field("maxWalkSpeed", a.maxWalkSpeed);
  field("vx", a.vx);
  field("acceleration", a.acceleration);
  field("x", a.x);
  field("y", a.y);

  const sf::Vector2f p = a.sprite.getPosition();
  const sf::IntRect r = a.sprite.getTextureRect();
  // An object of its own keeps the sprite's x and y apart from the actor's.
  beginObject("sprite");
  field("x", p.x);
  field("y", p.y);
  field("scaleX", a.sprite.getScale().x);
  array("rect", std::initializer_list<int>{r.left, r.top, r.width, r.height});
  endObject();
}

void Trace::player(const Player& p) {
  beginObject("player");
  actorFields(p);
  field("attacking", p.attacking);
  field("crouching", p.crouching);
  field("jumpLatch", p.jumpLatch);
  field("attackKeyWasDown", p.attackKeyWasDown);
  field("longAttackTicks", p.longAttackTicks);
  field("attackTicks", p.attackTicks);
  field("attackLength", p.attackLength);
  field("attackTimer", p.attackTimer);
  field("swordLeft", p.swordLeft);
  field("swordRight", p.swordRight);
  field("swordTop", p.swordTop);
  field("swordBottom", p.swordBottom);
  endObject();
}

void Trace::enemy(const Enemy& e) {
  beginObject("enemy");
  // Shared fields come first, then the enemy's own, all at one level.
  actorFields(e);
  field("hopInterval", e.hopInterval);
  field("hopTimer", e.hopTimer);
  field("spareFlag", e.spareFlag);
  field("movingLeft", e.movingLeft);
  field("hitLatched", e.hitLatched);
  field("swordOverlap", e.swordOverlap);
  endObject();
}
