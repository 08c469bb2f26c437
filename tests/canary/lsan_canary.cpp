#include <cstdio>
#include <cstdlib>
#include <cstring>

void* volatile g_sink;

int main() {
    void* p = malloc(64);
    memset(p, 1, 64);
    g_sink = p;
    g_sink = nullptr;  // the only reference is gone: a leak at exit
    puts("CANARY-SURVIVED");
    return 0;
}
