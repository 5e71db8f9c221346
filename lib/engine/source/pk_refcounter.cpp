/*
 * Asserts on destruction that no references to the object remain.
 */
#include "pk_refcounter.h"

#include "pk_assert.h"

namespace Pelkar {

RefCounter::~RefCounter() {
    PK_ASSERT_TEXT(mRefCount == 0, "mRefCount==0");
}

} // namespace Pelkar
