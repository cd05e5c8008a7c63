#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("frostpane %s\n", FP_VERSION);
    return 0;
  }
  std::printf("frostpane %s: the engine is being assembled.\n", FP_VERSION);
  return 0;
}
