#include <cstdio>
#include <cstdlib>

int main(int argc, char**) {
    volatile int n = 8 + argc;  // not known at compile time
    char* p = static_cast<char*>(malloc(static_cast<size_t>(n)));
    p[n] = 'x';  // one past the end
    printf("%d\n", p[n]);
    free(p);
    puts("CANARY-SURVIVED");
    return 0;
}
