/* Preloaded into the window program by scripts/window-test.sh, which thereby
 * holds the batch while it drives the window: at the program's first write to
 * a regular file inside a folder named "NewFile" (a save's unnamed temporary
 * file, which /proc/self/fd shows as ".../NewFile/#123 (deleted)", or a named
 * one), the file $HOLD_FOLDER/held is created, and the write waits until the
 * test opens the fifo $HOLD_FOLDER/release for writing; then it and every
 * later write go through. Writes to anything else (pipes, sockets, eventfds,
 * other files such as font caches), and all of them when HOLD_FOLDER is not
 * set, pass through untouched. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static const char kFolder[] = "/NewFile";
static const char kDeleted[] = " (deleted)";

/* Whether fd is a regular file whose path ends in "/NewFile/<name>". */
static int IsOutputFile(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  char link[64], path[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t length = readlink(link, path, sizeof path - 1);
  if (length <= 0) return 0;
  path[length] = '\0';
  const size_t deleted = sizeof kDeleted - 1;
  size_t end = (size_t)length;
  if (end > deleted && strcmp(path + end - deleted, kDeleted) == 0) path[end -= deleted] = '\0';
  const char* name = strrchr(path, '/');
  const size_t folder = sizeof kFolder - 1;
  return name != NULL && (size_t)(name - path) >= folder && name[1] != '\0' &&
         memcmp(name - folder, kFolder, folder) == 0;
}

static void Hold(const char* hold_folder) {
  char held[4096], release[4096];
  snprintf(held, sizeof held, "%s/held", hold_folder);
  snprintf(release, sizeof release, "%s/release", hold_folder);
  const int marker = open(held, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (marker < 0) {
    perror("hold_first_save: held");
    _exit(99);
  }
  close(marker);
  /* Opening a fifo for reading waits for a writer: the test's release. */
  int fifo;
  while ((fifo = open(release, O_RDONLY | O_CLOEXEC)) < 0 && errno == EINTR) {
  }
  if (fifo < 0) {
    perror("hold_first_save: release");
    _exit(99);
  }
  close(fifo);
}

ssize_t write(int fd, const void* bytes, size_t count) {
  static ssize_t (*real_write)(int, const void*, size_t);
  static int held;
  if (real_write == NULL)
    real_write = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
  if (!__atomic_load_n(&held, __ATOMIC_ACQUIRE)) {
    const int saved = errno;
    const char* hold_folder = getenv("HOLD_FOLDER");
    if (hold_folder != NULL && IsOutputFile(fd) &&
        !__atomic_exchange_n(&held, 1, __ATOMIC_ACQ_REL)) {
      Hold(hold_folder);
    }
    errno = saved;
  }
  return real_write(fd, bytes, count);
}
