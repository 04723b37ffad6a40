/* Preloaded into the batch runner: at the first write to a file (not to
 * standard output or error), the output folder $SWAP_FOLDER/NewFile is
 * renamed to $SWAP_FOLDER/Away and a link to "." is put in its place, so that
 * "NewFile/<name>" names the record itself from then on. A save that looks
 * its folder up again by path after that point would replace the record. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

ssize_t write(int fd, const void* bytes, size_t count) {
  static ssize_t (*real_write)(int, const void*, size_t);
  static int swapped;
  if (real_write == NULL) real_write = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
  const char* folder = getenv("SWAP_FOLDER");
  if (fd > 2 && !swapped && folder != NULL) {
    char from[4096], to[4096];
    swapped = 1;
    snprintf(from, sizeof from, "%s/NewFile", folder);
    snprintf(to, sizeof to, "%s/Away", folder);
    if (rename(from, to) != 0 || symlink(".", from) != 0) {
      perror("swap_folder_at_first_write");
      _exit(99);
    }
  }
  return real_write(fd, bytes, count);
}
