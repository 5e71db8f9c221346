#ifndef SCRIPT_TESTS_SUPPORT_RECORDER_H
#define SCRIPT_TESTS_SUPPORT_RECORDER_H

#include "script_callback.h"

#include <string>
#include <vector>

// Shortest text that reads back as the same float, so expected call lists are exact.
std::string floatText(float value);

// A callback that writes down every call it gets, in order, as one line each:
// "reset", "trigger <t> <name> <value>", "spline <t> <name> <v>", "update <t> <dt> <p>".
// Several recorders may share one log to show the order across callbacks.
class Recorder : public Script::Callback {
public:
    explicit Recorder(std::vector<std::string>* sharedLog = nullptr, std::string tag = "");

    void resetTriggers() override;
    void executeTrigger(float time, const std::string& name, const std::string& value) override;
    void updateSpline(float time, const std::string& name, float value) override;
    void update(float time, float deltaTime, float progress) override;

    std::vector<std::string> calls;

private:
    void record(const std::string& line);
    std::vector<std::string>* mLog;
    std::string mTag;
};

#endif
