/*
 * Adds one to a run-time INT_MAX, then prints a survival line.
 */
#include <climits>
#include <cstdio>

int main(int argc, char**) {
    volatile int big = INT_MAX - 1 + argc;  // INT_MAX with no arguments
    int sum = big + 1;
    printf("%d\n", sum);
    puts("CANARY-SURVIVED");
    return 0;
}
