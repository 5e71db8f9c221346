// The editing HUD's keys: typing, the structural Ctrl keys, navigation, zoom and
// the edit-mode moves of effect edges, trigger repetitions and spline keys.
#include "tn_hud.h"

#include "script.h"
#include "tn_assert.h"
#include "tn_hudkeys.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace Tolvenhark {

namespace {

// Stays the last character of a string while it is being typed; typeKey takes it off before each
// change and puts it back afterwards.
const char kTypingMark = '|';

// Where a key lies on its effect's time axis.
float effectTime(const Script::Spline& spline, const Script::Spline::Key& key) {
    // With timescale 2 and timeoffset 1, a key stored at time 3 lies at 7. editSplineKey inverts
    // this when it moves a key.
    return spline.timescale * key.time + spline.timeoffset;
}

// A timeline edited here must load again, and every repetition it holds can fall
// due in one frame: a key adds one only while the loader's bounds still hold.
bool roomForARepetition(const Script::ScriptEngine& engine) {
    return engine.repetitions() < Script::LoadXML::kMaxRepetitions;
}

} // namespace

// Sends one key to a single mode, and the order of the tests decides which: typing takes
// everything, then plain Return switches edit mode, then edit mode keeps the arrows for itself.
// Only outside both do the structural and navigation keys act.
void HUD::handleKey(int sym, bool ctrl) {
    if (!mScriptEngine)
        return;
    // The helpers index mEffectStatus with the effect's index, so it must be at least as long as
    // the effect list before any of them runs. It is only ever lengthened here.
    if (mEffectStatus.size() < mScriptEngine->effects.size())
        mEffectStatus.resize(mScriptEngine->effects.size());
    if (mEditString) {
        typeKey(sym);
        return;
    }
    // Reached only when nothing is being typed, so the Return that ends typing does not also
    // switch the mode. The key index restarts at 0 because the row selected now may have fewer
    // keys than the last one edited.
    if (sym == HUDKeys::kReturn && !ctrl) {
        mEditMode = !mEditMode;
        mCurrentKey = 0;
        return;
    }
    if (mEditMode) {
        switch (selectedRowKind()) {
        case RowKind::Effect:
            editEffectKey(sym, ctrl);
            break;
        case RowKind::Trigger:
            editTriggerKey(sym, ctrl);
            break;
        case RowKind::Spline:
            editSplineKey(sym, ctrl);
            // Runs after every key on a spline row, including those that only move the selection,
            // so editSplineKey can change keys without recalculating itself.
            selectedSpline()->recalculate();
            break;
        case RowKind::None:
            break;
        }
        zoomKey(sym);
        return;
    }
    // Structural keys first, then navigation: Ctrl+Up swaps an effect upward and
    // then follows it with the selection.
    if (ctrl)
        structuralKey(sym);
    navigationKey(sym);
    zoomKey(sym);
}

// Applies one key to the text in front of the mark. From "Fa|", typing b gives "Fab|" and
// Backspace gives "F|"; Return leaves the mark off and ends typing. A key that is not typable
// leaves the text as it was. The emptiness tests matter because pop_back on an empty string is
// undefined.
void HUD::typeKey(int sym) {
    std::string& text = *mEditString;
    if (!text.empty())
        text.pop_back();
    if (sym == HUDKeys::kBackspace) {
        if (!text.empty())
            text.pop_back();
    } else if (HUDKeys::isTypable(sym)) {
        text.push_back(static_cast<char>(sym));
    }
    if (sym == HUDKeys::kReturn)
        mEditString = nullptr;
    else
        text.push_back(kTypingMark);
}

// Keeps the address of the caller's string, so its owner must outlive the typing. handleKey sends
// every key to typeKey meanwhile, so no key can delete that owner before Return.
void HUD::startTyping(std::string& text) {
    text.push_back(kTypingMark);
    mEditString = &text;
}

void HUD::structuralKey(int sym) {
    // Handled before the selection is looked up, because an empty timeline has no selected effect
    // and must still accept its first one.
    if (sym == HUDKeys::kF2 || sym == HUDKeys::kInsert) {
        insertEffect();
        return;
    }
    Script::Effect* effect = selectedEffect();
    if (!effect)
        return;
    std::vector<Script::Effect*>& effects = mScriptEngine->effects;
    const RowKind kind = selectedRowKind();
    switch (sym) {
    case HUDKeys::kO:
        if (kind == RowKind::Effect)
            effect->enabled = !effect->enabled;
        break;
    case HUDKeys::kUp:
        if (kind == RowKind::Effect && mCurrentEffect > 0) {
            // The expanded flag is kept in mEffectStatus at the same index, so both vectors are
            // swapped together; otherwise the two effects would trade their expanded states.
            std::swap(effects[mCurrentEffect], effects[mCurrentEffect - 1]);
            std::swap(mEffectStatus[mCurrentEffect], mEffectStatus[mCurrentEffect - 1]);
        }
        break;
    case HUDKeys::kDown:
        if (kind == RowKind::Effect && mCurrentEffect + 1 < static_cast<int>(effects.size())) {
            std::swap(effects[mCurrentEffect], effects[mCurrentEffect + 1]);
            std::swap(mEffectStatus[mCurrentEffect], mEffectStatus[mCurrentEffect + 1]);
        }
        break;
    case HUDKeys::kF3:
        insertTrigger();
        break;
    case HUDKeys::kF4:
        insertSpline();
        break;
    case HUDKeys::kDelete:
        deleteSelected();
        break;
    case HUDKeys::kT:
        // Steps through square, linear, bezier, smooth and back to square. A spline of any other
        // type keeps it.
        if (Script::Spline* spline = selectedSpline()) {
            if (spline->type == "square")
                spline->type = "linear";
            else if (spline->type == "linear")
                spline->type = "bezier";
            else if (spline->type == "bezier")
                spline->type = "smooth";
            else if (spline->type == "smooth")
                spline->type = "square";
            spline->recalculate();
        }
        break;
    case HUDKeys::kN:
        if (kind == RowKind::Effect)
            startTyping(effect->name);
        else if (Script::Trigger* trigger = selectedTrigger())
            startTyping(trigger->name);
        else if (Script::Spline* spline = selectedSpline())
            startTyping(spline->name);
        break;
    case HUDKeys::kV:
        // Only trigger rows react; on effect and spline rows selectedTrigger gives null and the
        // key does nothing.
        if (Script::Trigger* trigger = selectedTrigger())
            startTyping(trigger->value);
        break;
    default:
        break;
    }
}

// Puts a ten-second effect in front of the selected one and selects it: at time 12.5 it runs from
// 12.5 to 22.5. The clamp turns a selection outside the list into a valid insert position, which
// is 0 for an empty list.
void HUD::insertEffect() {
    std::vector<Script::Effect*>& effects = mScriptEngine->effects;
    const int index = std::min(std::max(mCurrentEffect, 0), static_cast<int>(effects.size()));
    std::unique_ptr<Script::Effect> effect(new Script::Effect());
    effect->start = currentTime();
    effect->end = effect->start + 10.0f;
    mEffectStatus.insert(mEffectStatus.begin() + index, EffectStatus());
    effects.insert(effects.begin() + index, effect.get());
    // Ownership passes to the list only once it holds the pointer; if the insert throws, the
    // unique_ptr still frees the effect.
    effect.release();
    mCurrentEffect = index;
    mCurrentRow = 0;
}

void HUD::insertTrigger() {
    Script::Effect* effect = selectedEffect();
    TN_ASSERT(effect != nullptr);
    if (!roomForARepetition(*mScriptEngine))
        return;
    std::unique_ptr<Script::Trigger> trigger(new Script::Trigger());
    const float start = currentTime() - effect->start;
    trigger->start = start < 0.0f ? 0.0f : start;
    const int count = static_cast<int>(effect->triggers.size());
    const int index = std::max(std::min(mCurrentRow - 1, count - 1), 0);
    effect->triggers.insert(effect->triggers.begin() + index, trigger.get());
    trigger.release();
    mEffectStatus[mCurrentEffect].expanded = true;
}

void HUD::insertSpline() {
    Script::Effect* effect = selectedEffect();
    TN_ASSERT(effect != nullptr);
    std::unique_ptr<Script::Spline> spline(new Script::Spline());
    const float duration = effect->end - effect->start;
    // The starting curve rises from 0 to 1 at the middle of the effect and falls back to 0: for
    // ten seconds the keys stand at 0, 5 and 10.
    const float times[3] = {0.0f, duration / 2.0f, duration};
    const float values[3] = {0.0f, 1.0f, 0.0f};
    for (int i = 0; i < 3; ++i) {
        std::unique_ptr<Script::Spline::Key> key(new Script::Spline::Key());
        key->time = times[i];
        key->value = values[i];
        key->tangent = 0.0f;
        spline->keys.push_back(key.get());
        key.release();
    }
    const int triggers = static_cast<int>(effect->triggers.size());
    const int count = static_cast<int>(effect->splines.size());
    // Spline rows follow the trigger rows, so their count is taken off first: with two triggers
    // and two splines, row 4 gives index 1. Effect and trigger rows come out negative and are
    // raised to 0.
    const int index = std::max(std::min(mCurrentRow - triggers - 1, count - 1), 0);
    spline->recalculate();
    effect->splines.insert(effect->splines.begin() + index, spline.get());
    spline.release();
    mEffectStatus[mCurrentEffect].expanded = true;
}

// Removes the object from its list before destroying it, then brings the selection back into
// range. With nothing selected, effect is null and the None case returns without using it.
void HUD::deleteSelected() {
    Script::Effect* effect = selectedEffect();
    std::vector<Script::Effect*>& effects = mScriptEngine->effects;
    switch (selectedRowKind()) {
    case RowKind::Effect:
        effects.erase(effects.begin() + mCurrentEffect);
        mEffectStatus.erase(mEffectStatus.begin() + mCurrentEffect);
        delete effect;
        // Removing the last of three effects moves the selection from index 2 to 1. Once the list
        // is empty the index rests at 0.
        if (mCurrentEffect >= static_cast<int>(effects.size()))
            mCurrentEffect = std::max(mCurrentEffect - 1, 0);
        return;
    case RowKind::Trigger: {
        Script::Trigger* trigger = effect->triggers[mCurrentRow - 1];
        effect->triggers.erase(effect->triggers.begin() + (mCurrentRow - 1));
        delete trigger;
        break;
    }
    case RowKind::Spline: {
        const int index = mCurrentRow - static_cast<int>(effect->triggers.size()) - 1;
        Script::Spline* spline = effect->splines[index];
        // A spline with five keys loses one on each of the first two presses; the third press
        // finds three left and removes the whole row.
        if (spline->keys.size() > 3) {
            // The last key goes, whichever is selected: a spline row's delete
            // shortens the curve until only three keys are left.
            delete spline->keys.back();
            spline->keys.pop_back();
            spline->recalculate();
            return;
        }
        effect->splines.erase(effect->splines.begin() + index);
        delete spline;
        break;
    }
    case RowKind::None:
        return;
    }
    // Needed when the bottom row was removed: with one trigger and one spline, deleting row 2
    // leaves one row and selects row 1. Elsewhere the selection passes to the row that moved up.
    if (mCurrentRow > static_cast<int>(effect->triggers.size() + effect->splines.size()))
        --mCurrentRow;
}

void HUD::navigationKey(int sym) {
    const int count = static_cast<int>(mScriptEngine->effects.size());
    if (count == 0 || !selectedEffect())
        return;
    switch (sym) {
    case HUDKeys::kUp:
        // Moves through the rows of an expanded effect before leaving it. Going up into another
        // expanded effect lands on its last row, so the selection follows the order on screen.
        if (mCurrentRow > 0 && isExpanded(mCurrentEffect)) {
            --mCurrentRow;
        } else if (mCurrentEffect > 0) {
            --mCurrentEffect;
            mCurrentRow = isExpanded(mCurrentEffect) ? lastRow(mCurrentEffect) : 0;
        }
        break;
    case HUDKeys::kDown:
        if (mCurrentRow < lastRow(mCurrentEffect) && isExpanded(mCurrentEffect)) {
            ++mCurrentRow;
        } else if (mCurrentEffect + 1 < count) {
            ++mCurrentEffect;
            mCurrentRow = 0;
        }
        break;
    case HUDKeys::kRight:
        mEffectStatus[mCurrentEffect].expanded = true;
        break;
    case HUDKeys::kLeft:
        mEffectStatus[mCurrentEffect].expanded = false;
        // The rows below the effect row disappear on collapse, so the selection returns to the
        // effect row.
        mCurrentRow = 0;
        break;
    default:
        break;
    }
}

void HUD::zoomKey(int sym) {
    // Steps by 5 seconds and refuses to shrink a span of 5 or less, so the span stays above zero.
    if (sym == HUDKeys::kKeypadMinus)
        mTimeSpan += 5.0f;
    else if (sym == HUDKeys::kKeypadPlus && mTimeSpan > 5.0f)
        mTimeSpan -= 5.0f;
}

// mCurrentKey chooses what Ctrl with an arrow moves: 0 the start, 2 the end, 1 both. Each press
// moves by one pixel of the axis, so zooming in gives finer steps.
void HUD::editEffectKey(int sym, bool ctrl) {
    TN_ASSERT(selectedRowKind() == RowKind::Effect);
    Script::Effect& effect = *selectedEffect();
    const float tpp = getTimePerPixel();
    if (sym == HUDKeys::kLeft && !ctrl) {
        if (mCurrentKey > 0)
            --mCurrentKey;
    } else if (sym == HUDKeys::kRight && !ctrl) {
        if (mCurrentKey < 2)
            ++mCurrentKey;
    } else if (sym == HUDKeys::kLeft) {
        if (mCurrentKey == 0 || mCurrentKey == 1)
            effect.start = std::max(0.0f, effect.start - tpp);
        if (mCurrentKey == 1 || mCurrentKey == 2) {
            const float end = effect.end;
            effect.end -= tpp;
            // An end that would fall before the start is put back, so the length cannot become
            // negative.
            if (effect.end < effect.start)
                effect.end = end;
        }
    } else if (sym == HUDKeys::kRight) {
        if ((mCurrentKey == 0 || mCurrentKey == 1) && !(effect.start + tpp > effect.end))
            effect.start += tpp;
        if (mCurrentKey == 1 || mCurrentKey == 2)
            effect.end += tpp;
    }
}

void HUD::editTriggerKey(int sym, bool ctrl) {
    TN_ASSERT(selectedRowKind() == RowKind::Trigger);
    Script::Trigger& trigger = *selectedTrigger();
    const float tpp = getTimePerPixel();
    const int k = mCurrentKey;
    if (sym == HUDKeys::kLeft && !ctrl) {
        if (k > 0)
            --mCurrentKey;
    } else if (sym == HUDKeys::kRight && !ctrl) {
        if (k < trigger.repeat - 1)
            ++mCurrentKey;
    } else if (sym == HUDKeys::kLeft) {
        if (k == 0) {
            trigger.start = std::max(0.0f, trigger.start - tpp);
        } else if (k > 0) {
            // The repetition moves one pixel earlier but stays a pixel after the first.
            trigger.delay -= tpp / k;
            if (trigger.delay * k < tpp)
                trigger.delay = tpp / k;
        }
    } else if (sym == HUDKeys::kRight) {
        if (k == 0)
            trigger.start += tpp;
        else if (k > 0)
            trigger.delay += tpp / k;
    } else if (sym == HUDKeys::kInsert) {
        if (trigger.repeat >= Script::LoadXML::kMaxRepeat || !roomForARepetition(*mScriptEngine))
            return;
        ++trigger.repeat;
        if (trigger.repeat == 2)
            trigger.delay = 5.0f * tpp;
    } else if (sym == HUDKeys::kDelete) {
        if (trigger.repeat > 1) {
            --trigger.repeat;
            if (mCurrentKey > trigger.repeat - 1)
                --mCurrentKey;
        }
    }
}

void HUD::editSplineKey(int sym, bool ctrl) {
    TN_ASSERT(selectedRowKind() == RowKind::Spline);
    Script::Spline& spline = *selectedSpline();
    std::vector<Script::Spline::Key*>& keys = spline.keys;
    const int count = static_cast<int>(keys.size());
    const int k = mCurrentKey;
    // Guards the lookup below, since the key index is kept apart from the list it points into.
    if (k < 0 || k >= count)
        return;
    Script::Spline::Key& key = *keys[k];
    const float tpp = getTimePerPixel();
    // A scale of 0 would turn a one-pixel step into an infinite one.
    const bool timeMovable = spline.timescale != 0.0f;
    const bool valueMovable = spline.valuescale != 0.0f;

    if (sym == HUDKeys::kLeft && !ctrl) {
        if (k > 0)
            --mCurrentKey;
    } else if (sym == HUDKeys::kRight && !ctrl) {
        if (k < count - 1)
            ++mCurrentKey;
    } else if (sym == HUDKeys::kUp && ctrl) {
        // The stored value changes by 1 divided by the scale, so the scaled value changes by 1:
        // with valuescale 4 the step is 0.25.
        if (valueMovable)
            key.value += 1.0f / spline.valuescale;
    } else if (sym == HUDKeys::kDown && ctrl) {
        if (valueMovable)
            key.value -= 1.0f / spline.valuescale;
    } else if (sym == HUDKeys::kLeft) {
        if (!timeMovable)
            return;
        // Key times are stored before scaling, so a one-pixel step is divided by the scale: with
        // timescale 2 and 0.02 seconds per pixel it is 0.01.
        key.time -= tpp / spline.timescale;
        // Solves effectTime for zero, so the key stops at the start of the effect: timescale 2 and
        // timeoffset 1 give a stored time of -0.5.
        if (effectTime(spline, key) < 0.0f)
            key.time = -spline.timeoffset / spline.timescale;
        // Keys must stay in time order in the list. A step that would pass the neighbour is taken
        // back and the neighbour is selected instead; the strict comparison still lets two keys
        // share one time.
        if (k > 0 && effectTime(spline, *keys[k - 1]) > effectTime(spline, key)) {
            key.time += tpp / spline.timescale;
            mCurrentKey = k - 1;
        }
    } else if (sym == HUDKeys::kRight) {
        if (!timeMovable)
            return;
        key.time += tpp / spline.timescale;
        if (k < count - 1 && effectTime(spline, *keys[k + 1]) < effectTime(spline, key)) {
            key.time -= tpp / spline.timescale;
            mCurrentKey = k + 1;
        }
    } else if (sym == HUDKeys::kInsert) {
        std::unique_ptr<Script::Spline::Key> added(new Script::Spline::Key());
        // Between two keys the new one stands halfway, at 4 between 2 and 6, and takes its value
        // from the curve there. After the last key there is nothing to interpolate, so it repeats
        // that key's value a little later.
        if (k < count - 1) {
            added->time = (key.time + keys[k + 1]->time) / 2.0f;
            added->value = spline.getSplineValue(added->time);
        } else {
            added->time = key.time + 5.0f * tpp;
            added->value = key.value;
        }
        added->tangent = 0.0f;
        keys.insert(keys.begin() + k + 1, added.get());
        added.release();
        mCurrentKey = k + 1;
    } else if (sym == HUDKeys::kDelete) {
        // Two keys always remain here. Deleting the first leaves index 0 selected, now the key
        // that followed it; otherwise the selection moves to the previous key.
        if (count > 2) {
            delete keys[k];
            keys.erase(keys.begin() + k);
            if (mCurrentKey > 0)
                --mCurrentKey;
        }
    }
}

} // namespace Tolvenhark
