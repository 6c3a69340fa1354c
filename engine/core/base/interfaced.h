#pragma once

// Reference-counted engine objects handed out as interfaces (map objects), and the objects that
// offer interfaces without counting (owned and freed explicitly while interfaces are in use).

#include <atomic>
#include <utility>

#include "engine/core/base/root.h"

namespace orvane::engine {

// The basic interface. Querying another interface is a dynamic_cast (see QueryInterface).
// Interfaces derive from it virtually so that one object implements it once for all of them.
class IGInterface {
public:
    virtual int AddRef() noexcept = 0;
    virtual int Release() noexcept = 0;

protected:
    IGInterface() = default;
    IGInterface(const IGInterface&) = default;
    IGInterface& operator=(const IGInterface&) = default;
    ~IGInterface() = default;  // objects are freed by Release or their owner, never through this
};

// A counted reference through an interface or class pointer, like an interface variable: copying
// adds a reference, and dropping the last one releases the object.
template <class T>
class TGRef {
public:
    TGRef() = default;
    TGRef(std::nullptr_t) {}
    explicit TGRef(T* object) : object_(object)
    {
        if (object_)
            object_->AddRef();
    }
    TGRef(const TGRef& other) : TGRef(other.object_) {}
    TGRef(TGRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    template <class U>
    TGRef(const TGRef<U>& other) : TGRef(other.get())
    {
    }
    ~TGRef() { reset(); }

    TGRef& operator=(TGRef other) noexcept
    {
        std::swap(object_, other.object_);
        return *this;
    }

    void reset() noexcept
    {
        if (T* object = std::exchange(object_, nullptr))
            object->Release();
    }

    T* get() const noexcept { return object_; }
    T* operator->() const noexcept { return object_; }
    T& operator*() const noexcept { return *object_; }
    explicit operator bool() const noexcept { return object_ != nullptr; }

    friend bool operator==(const TGRef& a, const TGRef& b) { return a.object_ == b.object_; }

private:
    T* object_ = nullptr;
};

// The interface To of the object behind `from`, or an empty reference when it has none.
template <class To, class From>
TGRef<To> QueryInterface(From* from)
{
    return TGRef<To>(dynamic_cast<To*>(from));
}

template <class To, class From>
TGRef<To> QueryInterface(const TGRef<From>& from)
{
    return QueryInterface<To>(from.get());
}

// The base of objects whose life ends with their last reference. Create them with MakeInterfaced:
// the count starts at 1 while the constructor runs, so a constructor may hand the object out as
// an interface without freeing it, and drops to the references held once construction is over.
// An object created directly (on the stack, in a unique_ptr) belongs to its creator instead and
// is never freed by Release.
class TGInterfacedPersistent : public TGRoot, public virtual IGInterface {
public:
    int AddRef() noexcept override;
    int Release() noexcept override;
    int RefCount() const noexcept { return refCount_.load(); }

protected:
    TGInterfacedPersistent() = default;
    // A copy is a new object with references of its own.
    TGInterfacedPersistent(const TGInterfacedPersistent& other) : IGInterface(other), TGRoot(other) {}
    TGInterfacedPersistent& operator=(const TGInterfacedPersistent&) { return *this; }
    // Logs "TGInterfacedPersistent: Invalid Pointer" (and stops debug builds) when references to
    // the object are still held: a destructor must not throw, and the holders now dangle.
    ~TGInterfacedPersistent() override;

private:
    template <class T, class... Args>
    friend TGRef<T> MakeInterfaced(Args&&... args);
    void afterConstruction() noexcept;

    std::atomic<int> refCount_{1};
    bool freedByRelease_ = false;
};

template <class T, class... Args>
TGRef<T> MakeInterfaced(Args&&... args)
{
    T* object = new T(std::forward<Args>(args)...);
    TGRef<T> reference(object);
    static_cast<TGInterfacedPersistent*>(object)->afterConstruction();
    return reference;
}

// Offers interfaces without counting: AddRef and Release do nothing and return -1. Its owner
// frees it explicitly, also while interfaces to it are in use.
class TGNoRefCountObject : public virtual IGInterface {
public:
    int AddRef() noexcept override { return -1; }
    int Release() noexcept override { return -1; }

protected:
    TGNoRefCountObject() = default;
    TGNoRefCountObject(const TGNoRefCountObject&) = default;
    TGNoRefCountObject& operator=(const TGNoRefCountObject&) = default;
    virtual ~TGNoRefCountObject() = default;
};

}  // namespace orvane::engine
