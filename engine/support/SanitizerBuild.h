// Which sanitizer a translation unit is compiled with, the same under GCC and clang.  GCC
// defines __SANITIZE_ADDRESS__ and __SANITIZE_THREAD__; clang 14 defines neither and answers
// __has_feature instead, so a test guarded by GCC's macro alone would silently drop out of a
// clang build.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(__SANITIZE_THREAD__)
#define ENGINE_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ENGINE_THREAD_SANITIZER 1
#endif
#endif
