/* Preloaded into the window program by scripts/window-test.sh: the folder
 * named by $VANISHING_FOLDER is removed just as the program is about to enter
 * it, as when a folder chosen in the folder chooser is removed by someone else
 * before the program gets there. Every other chdir goes through untouched. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int chdir(const char* path) {
  static int (*real_chdir)(const char*);
  if (real_chdir == NULL) real_chdir = (int (*)(const char*))dlsym(RTLD_NEXT, "chdir");
  const char* vanishing = getenv("VANISHING_FOLDER");
  if (vanishing != NULL && strcmp(path, vanishing) == 0) rmdir(path);
  return real_chdir(path);
}
