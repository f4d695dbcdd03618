// The game's entry point. Until the director exists this only reports that the game is not
// playable yet; the app start-up replaces it.
#include <cstdio>

int main()
{
    std::puts("sablecrest: the game does not start yet; run ./test.sh for the tests.");
    return 0;
}
