#pragma once
// ThreadSanitizer cannot see the locks inside libraries built without it,
// such as the toolkit's event queue. Where such a library hands memory from one
// thread to another, these say what the library's lock does. In other builds
// they are nothing.

#if defined(__SANITIZE_THREAD__)
#define VESK_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VESK_THREAD_SANITIZER 1
#endif
#endif

#if defined(VESK_THREAD_SANITIZER)
extern "C" {
void __tsan_acquire(void* addr);
void __tsan_release(void* addr);
void AnnotateIgnoreWritesBegin(const char* file, int line);
void AnnotateIgnoreWritesEnd(const char* file, int line);
}
#endif

namespace vesk::hand_over {

// What this thread did so far comes before what a thread does after
// Receive(token) of the same token.
inline void Give([[maybe_unused]] const void* token)
{
#if defined(VESK_THREAD_SANITIZER)
    __tsan_release(const_cast<void*>(token));
#endif
}

inline void Receive([[maybe_unused]] const void* token)
{
#if defined(VESK_THREAD_SANITIZER)
    __tsan_acquire(const_cast<void*>(token));
#endif
}

// The memory this thread writes in the scope (the library's own holder of
// what is handed over, made on this thread and read on the other) is not
// watched.
class Unwatched {
public:
    Unwatched()
    {
#if defined(VESK_THREAD_SANITIZER)
        AnnotateIgnoreWritesBegin(__FILE__, __LINE__);
#endif
    }
    ~Unwatched()
    {
#if defined(VESK_THREAD_SANITIZER)
        AnnotateIgnoreWritesEnd(__FILE__, __LINE__);
#endif
    }
    Unwatched(const Unwatched&) = delete;
    Unwatched& operator=(const Unwatched&) = delete;
};

}  // namespace vesk::hand_over
