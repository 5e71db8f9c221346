// script: the timeline. A tree of timed effects, each with timed triggers and
// animated splines, evaluated once per frame into the Callback objects bound to
// the effects' names, read from and written to an XML script or built in code.
// Ownership: the ScriptEngine owns its top-level effects; an effect owns its nested
// effects, triggers and splines; a spline owns its keys. Whoever takes an object
// out of its owner's list destroys it or hands it on. Callbacks are never owned.
// Failure: evaluation throws nothing of its own (a callback's exception passes
// through). Loading reports a bad script, an unreadable file or a failed save by
// its result; malformed XML throws Xml::XmlException and leaves the engine as it
// was. Programming errors (a keyless spline evaluated) stop at SCRIPT_ASSERT.
// Depends on: xml (script files only).
#ifndef SCRIPT_H
#define SCRIPT_H

#include "script_builder.h"
#include "script_callback.h"
#include "script_effect.h"
#include "script_loadxml.h"
#include "script_numbers.h"
#include "script_savexml.h"
#include "script_script.h"
#include "script_spline.h"
#include "script_trigger.h"

#endif
