#pragma once
// Float selections that keep their first operand only when a comparison with the second
// holds, so not-a-number always gives the second.  On x86 they are exactly what minss and
// maxss do, and written that way they cost no branch; compilers do not emit these
// instructions for the plain conditional on their own (it would not be exact for them in
// general, as they do not look at which operand is which).
namespace engine {

// first < second ? first : second
inline float selectBelow(float first, float second) {
#if (defined(__x86_64__) || defined(__i386__)) && defined(__SSE__) && (defined(__GNUC__) || defined(__clang__))
    asm("minss %1, %0" : "+x"(first) : "xm"(second));
    return first;
#else
    return first < second ? first : second;
#endif
}

// first > second ? first : second
inline float selectAbove(float first, float second) {
#if (defined(__x86_64__) || defined(__i386__)) && defined(__SSE__) && (defined(__GNUC__) || defined(__clang__))
    asm("maxss %1, %0" : "+x"(first) : "xm"(second));
    return first;
#else
    return first > second ? first : second;
#endif
}

}  // namespace engine
