#ifndef AM_REFERENCE_COUNTER_H
#define AM_REFERENCE_COUNTER_H

namespace AM {

// Counting policy of TSmartPtr: a plain counter that destroys the object when the
// last reference goes.
template <class T> class TRefCount {
public:
    unsigned long addRef(T*) { return ++mRefCount; }
    unsigned long release(T* pointer) {
        if (mRefCount > 0)
            --mRefCount;
        if (mRefCount == 0 && pointer)
            delete pointer;
        return mRefCount;
    }
    unsigned long getRef(T*) const { return mRefCount; }

private:
    unsigned long mRefCount = 0;
};

} // namespace AM

#endif
