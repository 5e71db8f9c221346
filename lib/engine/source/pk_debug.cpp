#include "pk_debug.h"

namespace Pelkar {

void DEBUG_STRING(const char*, ...) {}

} // namespace Pelkar
