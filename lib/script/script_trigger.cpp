/*
 * A new trigger fires once, at local time 0.
 */
#include "script_trigger.h"

namespace Script {

Trigger::Trigger() : fired(0), name("new"), value(), start(0.0f), repeat(1), delay(0.0f) {}

} // namespace Script
