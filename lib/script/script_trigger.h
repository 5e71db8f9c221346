#ifndef SCRIPT_TRIGGER_H
#define SCRIPT_TRIGGER_H

#include <string>

namespace Script {

// A timed event of an effect: repetition k falls due at local time start + k * delay.
class Trigger {
public:
    Trigger();

    int fired;         // repetitions fired since construction or the last re-arm
    std::string name;  // handed to Callback::executeTrigger
    std::string value; // handed to Callback::executeTrigger
    float start;       // local time of the first repetition
    int repeat;        // number of repetitions; 0 or less never fires
    float delay;       // seconds between repetitions
};

} // namespace Script

#endif
