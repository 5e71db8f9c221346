#ifndef TN_HUD_H
#define TN_HUD_H

#include "tn_effectstatus.h"
#include "tn_hudbase.h"

#include <string>
#include <vector>

namespace Script {
class Effect;
class ScriptEngine;
class Spline;
class Trigger;
} // namespace Script

namespace Tolvenhark {

// The on-screen editor of the timeline: a 512 x 512 canvas showing the top-level
// effects around the current demo time, each with its trigger and spline rows when
// expanded, and editing them in place from the keyboard. The timeline belongs to
// the script engine; an object a key removes is destroyed here at once.
//
// Canvas: the list occupies rows 30 to 485 (the clip band) and scrolls by list
// rows; labels stand in columns 2 to 108, the time axis covers columns 110 to 507;
// rows 487 to 509 hold the clock texts and the status strip of the selected row.
class HUD : public HUDBase {
public:
    explicit HUD(AM::ArchiveManager& archives);
    ~HUD() override;

    // Starts showing and editing a timeline, from a fresh view and selection.
    void setScriptEngine(Script::ScriptEngine* engine);
    // One pixel of the time axis, in seconds.
    float getTimePerPixel() const;

    void processEvents(Events& events) override;
    void redraw() override;
    void recalculateVerticalScrolling();

    int drawEffect(const Script::Effect& effect, EffectStatus& status, int y, bool selected);
    int drawTrigger(const Script::Effect& effect, const Script::Trigger& trigger, float effectStart, int y,
                    bool selected);
    int drawSpline(const Script::Effect& effect, const Script::Spline& spline, float effectStart, int y,
                   bool selected);
    void writeEffectStatus();
    void writeTriggerStatus();
    void writeSplineStatus();

    Script::ScriptEngine* mScriptEngine; // not owned
    int mCurrentEffect;
    int mCurrentRow; // 0 the effect row, 1..T its triggers, T+1..T+S its splines
    int mCurrentKey; // in edit mode: edge of the effect, repetition of a trigger, key of a spline
    bool mShade;
    bool mExpandAll;
    bool mEditMode;
    std::vector<EffectStatus> mEffectStatus; // parallel to the top-level effects
    float mCursor;                           // demo time minus mViewStart
    float mTimeSpan;                         // seconds across the axis
    float mViewStart;                        // demo time at the axis' left end
    float mTime;
    float mStartTime;
    float mFps;
    // The name or value being typed (the timeline object's own string, ending in
    // the typing mark "|"), or null. While it is set the runner keeps its global
    // keys to itself.
    std::string* mEditString;

private:
    enum class RowKind { None, Effect, Trigger, Spline };

    void drawFrameAndLogo();
    void updateTime(float time, float startTime, float fps);
    void drawStartAndCursorLines();

    // Selection helpers; null or None while nothing is selected.
    Script::Effect* selectedEffect() const;
    RowKind selectedRowKind() const;
    Script::Trigger* selectedTrigger() const;
    Script::Spline* selectedSpline() const;
    bool isExpanded(int index) const;
    int lastRow(int index) const;
    float currentTime() const { return mViewStart + mCursor; }

    // Key handling, in tn_hudkeys.cpp.
    void handleKey(int sym, bool ctrl);
    void typeKey(int sym);
    void structuralKey(int sym);
    void navigationKey(int sym);
    void zoomKey(int sym);
    void editEffectKey(int sym, bool ctrl);
    void editTriggerKey(int sym, bool ctrl);
    void editSplineKey(int sym, bool ctrl);
    void insertEffect();
    void insertTrigger();
    void insertSpline();
    void deleteSelected();
    void startTyping(std::string& text);
};

} // namespace Tolvenhark

#endif
