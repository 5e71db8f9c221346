/*
 * Turns callback calls into text lines, so a test can compare a whole sequence with one vector
 * comparison. Each override formats its arguments and hands the line to record(), which appends it
 * to the chosen log.
 */
#include "support_recorder.h"

#include <charconv>

std::string floatText(float value) {
    char buffer[64];
    // to_chars writes no terminating zero, so the string must end at r.ptr.
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

// Without a shared log, mLog points into this very object, so a recorder must not be copied or
// moved. A shared log must outlive it.
Recorder::Recorder(std::vector<std::string>* sharedLog, std::string tag)
    : mLog(sharedLog ? sharedLog : &calls), mTag(std::move(tag)) {}

void Recorder::record(const std::string& line) {
    mLog->push_back(mTag.empty() ? line : mTag + ": " + line);
}

void Recorder::resetTriggers() {
    record("reset");
}

void Recorder::executeTrigger(float time, const std::string& name, const std::string& value) {
    record("trigger " + floatText(time) + " " + name + " " + value);
}

void Recorder::updateSpline(float time, const std::string& name, float value) {
    record("spline " + floatText(time) + " " + name + " " + floatText(value));
}

void Recorder::update(float time, float deltaTime, float progress) {
    record("update " + floatText(time) + " " + floatText(deltaTime) + " " + floatText(progress));
}
