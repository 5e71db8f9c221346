/*
 * Shares ownership through a separately allocated record that pairs the raw pointer with a counter
 * of policy RC. Copies point at the same record, while attaching a raw pointer makes a new one, so
 * a pointer may be handed over raw only once and further handles must be copied from the first.
 */
#ifndef AM_SMARTPOINTER_H
#define AM_SMARTPOINTER_H

#include "am_assert.h"

namespace AM {

// A counted handle: every copy shares one record holding the object and its counter;
// the last copy destroys both.
template <class T, class RC> class TSmartPtr {
public:
    TSmartPtr(T* pointer = nullptr) { attach(pointer); }
    TSmartPtr(const TSmartPtr& other) {
        mObjectRef = other.mObjectRef;
        addRef();
    }
    ~TSmartPtr() { release(); }

    TSmartPtr& operator=(const TSmartPtr& other) {
        // Also covers self-assignment, where releasing a sole reference first would free the
        // record about to be shared.
        if (other.mObjectRef == mObjectRef)
            return *this;
        PtrRef* shared = other.mObjectRef;
        release();
        mObjectRef = shared;
        addRef();
        return *this;
    }
    TSmartPtr& operator=(const T* pointer) {
        attach(pointer);
        return *this;
    }

    void release() {
        if (!mObjectRef)
            return;
        PtrRef* record = mObjectRef;
        // Emptied before the count drops, so a destructor that reaches back to this handle finds
        // it null.
        mObjectRef = nullptr;
        // At 0 the policy has already deleted the object, leaving only the record to free.
        if (record->mCounter.release(record->mObject) == 0)
            delete record;
    }
    void addRef() {
        if (mObjectRef)
            mObjectRef->mCounter.addRef(mObjectRef->mObject);
    }
    // Attaching the object already held keeps it: releasing first would destroy the
    // very object about to be attached.
    void attach(const T* pointer) {
        if (mObjectRef && mObjectRef->mObject == pointer)
            return;
        release();
        if (!pointer)
            return;
        mObjectRef = new PtrRef(const_cast<T*>(pointer));
        mObjectRef->mCounter.addRef(mObjectRef->mObject);
    }

    bool isNull() const { return mObjectRef == nullptr; }
    T* operator->() const {
        AM_ASSERT(mObjectRef != nullptr);
        return mObjectRef->mObject;
    }
    T& operator*() const {
        AM_ASSERT(mObjectRef != nullptr);
        return *mObjectRef->mObject;
    }
    T* getObject() const { return mObjectRef ? mObjectRef->mObject : nullptr; }
    unsigned long getRefCount() const {
        return mObjectRef ? mObjectRef->mCounter.getRef(mObjectRef->mObject) : 0;
    }

private:
    struct PtrRef {
        explicit PtrRef(T* object) : mObject(object) {}
        T* mObject;
        RC mCounter;
    };
    union {
        PtrRef* mObjectRef = nullptr;
        unsigned long mObjectID;
    };
};

} // namespace AM

#endif
