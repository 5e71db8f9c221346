// Linked into every test executable. SDL unloads the GL driver (and with it Mesa
// and the X libraries) when its video subsystem shuts down; LeakSanitizer then
// meets allocations of code that is no longer mapped, cannot name their module,
// and no suppression can match them. Keeping every loaded library mapped until
// exit lets the leak report name the platform library a leak belongs to.
extern "C" int dlclose(void*) { return 0; }
