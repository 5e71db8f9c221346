#ifndef PK_REFCOUNTER_H
#define PK_REFCOUNTER_H

namespace Pelkar {

// Base of the engine objects that counted handles share. The handles do the
// counting; the object only checks, when it goes, that none is left.
class RefCounter {
public:
    RefCounter() : mRefCount(0) {}
    virtual ~RefCounter();

    RefCounter(const RefCounter&) = delete;
    RefCounter& operator=(const RefCounter&) = delete;

    int mRefCount;
};

} // namespace Pelkar

#endif
