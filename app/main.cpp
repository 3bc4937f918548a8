#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::puts("usage: velmora [--help]\nThe playable build is not assembled yet; this binary only checks the build.");
      return 0;
    }
  std::puts("velmora: the game is not assembled yet (engine core only); run scripts/test.sh for the tests.");
  return 0;
}
