#pragma once
// A reference that holds a lock for as long as it lives. The simulated
// device's front ends run on threads of their own and read the model under its
// lock, so a test changes or reads what they use through one:
//     model.locked()->serialType = 'c';
// The lock is held to the end of the statement; two in one statement deadlock.

#include <mutex>

namespace vesk::sim {

template <class T>
class Locked {
public:
    Locked(std::mutex& mutex, T& object) : lock_(mutex), object_(object) {}
    T* operator->() const { return &object_; }
    T& operator*() const { return object_; }

private:
    std::unique_lock<std::mutex> lock_;
    T& object_;
};

}  // namespace vesk::sim
