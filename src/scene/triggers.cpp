#include "scene/triggers.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "core/engine.h"
#include "scene/dataset.h"
#include "scene/frame_access.h"
#include "scene/run_state.h"
#include "scene/sprite.h"
#include "scene/sprite_loading.h"
#include "scene/text_clock.h"
#include "sound/sound.h"

namespace fp {

namespace {

// Nesting of FireTrigger is bounded in two ways: an item whose kill is in progress is not
// stopped again (this ends a chain that leads back to it), and, as a last guard against
// unforeseen cycles, firing stops nesting beyond this depth.
constexpr int32_t kMaxTriggerDepth = 256;

Sprite& ListOf(Sprite& s) { return s.owner ? *s.owner : s; }

bool BeingStopped(const Engine& e, const Sprite* s) {
  const auto& v = e.scene.stoppingItems;
  return std::find(v.begin(), v.end(), s) != v.end();
}

// A waiting item whose key fired: it waits startTime seconds of ClockSeconds from now, and
// starts at once when that is 0.
void TriggerStart(Engine& e, Sprite& q, gdi::DC* dc) {
  q.triggerTime = e.view.ClockSeconds;
  q.absRel = TimingMode::TriggerDelay;
  if (StartCheck(e, q, dc)) Tick(e, q, dc);
}

}  // namespace

int32_t RandomBelow(RandomGenerator& random, int32_t n) {
  if (n < 1) return 0;
  if (n > 32768) {
    // The generator gives 15 bits; a bound above that takes two draws (rejection below would
    // never end, as 32768 / n is 0).
    const uint32_t wide = (uint32_t(random.Next()) << 15) | uint32_t(random.Next());
    return static_cast<int32_t>(wide % uint32_t(n));
  }
  const int32_t k = 32768 / n;
  int32_t r;
  do {
    r = random.Next();
  } while (r >= n * k);
  return r % n;
}

void FireTrigger(Engine& e, Sprite& sprite, gdi::DC* dc, int32_t key) {
  if (key == 0) return;
  if (e.scene.triggerDepth >= kMaxTriggerDepth) return;
  ++e.scene.triggerDepth;

  Sprite& list = ListOf(sprite);
  ApplyModifies(e, list, key);

  int32_t candidates = 0;
  for (Sprite* q = list.next; q;) {
    Sprite* after = q->next;
    if (q->zOrder < kModifyBandTop) {
      q = after;
      continue;
    }
    if (q->killTrigger == key && q->IsVisible() && !BeingStopped(e, q)) {
      // A stopped item fires its creator trigger first, while it is still shown.
      NoteRunEnd(e, *q, RunEndCause::KillKey, key, &sprite == &list ? 0 : sprite.id);
      e.scene.stoppingItems.push_back(q);
      FireTrigger(e, *q, dc, q->creatorTrigger);
      if (!BeginFadeOut(e.scene, *q)) Finish(e, *q, dc);
      e.scene.stoppingItems.erase(
          std::find(e.scene.stoppingItems.begin(), e.scene.stoppingItems.end(), q));
    }
    if (q->IsIdleOrFrozen()) {
      if (q->triggerIndex == key) {
        TriggerStart(e, *q, dc);
      } else if (q->randomTrigger == key) {
        ++candidates;
      }
    }
    q = after;
  }

  if (candidates > 0) {
    int32_t n = RandomBelow(e.view.random, candidates);
    bool chosen = false;
    for (Sprite* q = list.next; q; q = q->next) {
      // Items started by their trigger index were not counted above and are not counted here.
      if (!q->IsIdleOrFrozen() || q->randomTrigger != key || q->triggerIndex == key) continue;
      if (n == 0) {
        TriggerStart(e, *q, dc);
        chosen = true;
        break;
      }
      --n;
    }
    if (!chosen) SceneMessageBox(e, "Random trigger not activated");
  }

  FireSoundTriggers(e, key, dc, StartWaitingForSound);

  --e.scene.triggerDepth;
}

void StartWaitingForSound(Engine& e, int32_t key, gdi::DC* dc) {
  for (Sprite* q = e.scene.SceneList.next; q != nullptr;) {
    Sprite* following = q->next;  // StartCheck may change the list around q
    if (q->triggerIndex == key) {
      q->triggerTime = e.view.ClockSeconds;
      q->absRel = TimingMode::TriggerDelay;
      StartCheck(e, *q, dc);
    }
    q = following;
  }
}

void StartControl(Engine& e, Sprite& s, gdi::DC* dc) {
  s.state = Running;
  SetTimeBase(e.view, s);
  // Seven keys in this order; each is read when it is fired.
  FireTrigger(e, s, dc, s.creatorTrigger);
  FireTrigger(e, s, dc, s.x);
  FireTrigger(e, s, dc, s.y);
  FireTrigger(e, s, dc, s.fadeIn);
  FireTrigger(e, s, dc, s.duration);
  FireTrigger(e, s, dc, s.repeatCount);
  FireTrigger(e, s, dc, s.fadeOut);
  NoteRunEnd(e, s, RunEndCause::Control);
  s.state = s.persistent ? Idle : Finished;
}

// The value of a Modify item from its dataset: the text in its column (y) of the row its
// selector (startTime) picks; the lookup also makes that row the dataset's current one.
static bool ModifyDatasetValue(Engine& e, Sprite& m, std::string* value) {
  std::optional<std::string> text = DatasetLookup(e, m);
  if (!text) {
    value->clear();
    return false;
  }
  *value = std::move(*text);
  return true;
}

void ApplyModifies(Engine& e, Sprite& list, int32_t key) {
  for (Sprite* m = list.next; m && m->zOrder <= kModifyBandTop;) {
    Sprite* after = m->next;
    if (m->kind == Modify && m->triggerIndex == key) {
      if (m->y == -1) {
        std::string unused;
        ModifyDatasetValue(e, *m, &unused);  // only moves the dataset's current row
      } else if (m->label.find('+') != std::string::npos) {
        std::string rest = m->label;
        std::size_t from = 0;
        while (from <= rest.size()) {
          std::size_t plus = rest.find('+', from);
          if (plus == std::string::npos) plus = rest.size();
          const std::string part = rest.substr(from, plus - from);
          if (Sprite* t = FindByLabel(*m, part)) ApplyModify(e, *t, *m);
          from = plus + 1;
        }
      } else if (std::size_t star = m->label.find("-*"); star != std::string::npos) {
        const std::string name = m->label.substr(0, star);
        for (Sprite* t = FindByLabel(*m, name); t; t = FindNextByLabel(name, t))
          ApplyModify(e, *t, *m);
      } else if (Sprite* t = FindByLabel(*m, m->label)) {
        ApplyModify(e, *t, *m);
      }
    }
    m = after;
  }
}

// The integer at the start of a text: white space, an optional sign, decimal digits; 0 without.
static int32_t LeadingInteger(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t v = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    v = v * 10 + (text[i++] - '0');
    if (v > int64_t(INT32_MAX) + 1) v = int64_t(INT32_MAX) + 1;  // saturate
  }
  if (negative) v = -v;
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

void ApplyModify(Engine& e, Sprite& target, Sprite& m) {
  const int32_t op = m.x;
  std::string value;
  int32_t a = 0;
  int32_t b = 0;
  if (m.y >= -1) {
    const bool got = ModifyDatasetValue(e, m, &value);
    if (m.y == -1 || !got || value.empty() || op < 1) return;
    if (op >= 4) {
      a = LeadingInteger(value);
      b = 0;
      value.clear();
    }
  } else {
    a = m.startTime;
    b = m.fadeIn;
    if (op < 4) return;  // a set name or text needs a dataset
  }

  switch (op) {
    case 1:
      if (target.IsVisible()) {
        NoteRunEnd(e, target, RunEndCause::SetChanged, m.triggerIndex, m.id);
        target.state = Idle;
      }
      UnloadFrames(target);
      target.setName = value;
      break;
    case 2:
      target.text = value;
      PrepareGlyphs(e, target);
      if (target.IsVisible()) {
        target.textX = 1;
        target.textCursor = 0;
        target.wordLength = 0;
        target.textY = 0;
        target.textDelay = 0;
      }
      break;
    case 4:
      target.x = a;
      break;
    case 6:
      target.x = a;
      target.y = b;
      break;
    case 10:
      target.creatorTrigger = a;
      break;
    case 11:
      target.currentFrame = a;
      break;
    default:
      break;
  }
}

}  // namespace fp
