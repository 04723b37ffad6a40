/* Preloaded into the batch runner by tests/saves/kernel-copy.sh: the moment
 * the save creates its temporary output file (an open with O_TMPFILE, or with
 * O_CREAT, whose file is made in the folder "NewFile" beside the record), the
 * record $CHANGE_RECORD is changed, once, after it was loaded and before any
 * byte of its output is written. The new bytes are those of the file
 * $CHANGE_WITH; $CHANGE_MODE says how they come:
 *
 *   shorter    the same file (inode) truncated, then the new bytes written;
 *              they must be fewer than the record's
 *   same-size  the same file overwritten in place with as many new bytes,
 *              then its modification time set to 2001-09-09 01:46:40 UTC
 *              (futimens), so that the change shows in it whatever the
 *              clock's granularity
 *   replaced   $CHANGE_WITH renamed over the record's name: another file
 *
 * Once done, the new file $CHANGE_MARKER is written: the mode's name on one
 * line and the flag the temporary file was made with (O_TMPFILE or O_CREAT)
 * on the next, by which the test knows that the change was made, and when. Anything that goes wrong
 * ends the program with exit status 99. The output folder is known by its
 * identity (device and inode), not by a path, so no /proc is needed: the
 * named temporary file of a save without /proc is caught as well as the
 * unnamed one. Every other open passes through untouched. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static int fired;

static void Fail(const char* what) {
  perror(what);
  _exit(99);
}

/* Whether a file opened with `flags` at `path` (relative to `folder`, a
 * descriptor or AT_FDCWD) is a new file in the output folder NewFile beside
 * the record. */
static int MakesOutputFile(int folder, const char* path, int flags, const char* record) {
  const int unnamed = (flags & O_TMPFILE) == O_TMPFILE;
  if (!unnamed && (flags & O_CREAT) == 0) return 0;
  char output[4096], where[4096];
  const char* slash = strrchr(record, '/');
  if (slash == NULL) {
    snprintf(output, sizeof output, "NewFile");
  } else {
    snprintf(output, sizeof output, "%.*s/NewFile", (int)(slash - record), record);
  }
  /* O_TMPFILE names the folder itself; O_CREAT names a file in a folder. */
  slash = strrchr(path, '/');
  if (unnamed) {
    snprintf(where, sizeof where, "%s", path);
  } else if (slash == NULL) {
    snprintf(where, sizeof where, ".");
  } else if (slash == path) {
    snprintf(where, sizeof where, "/");
  } else {
    snprintf(where, sizeof where, "%.*s", (int)(slash - path), path);
  }
  struct stat expected, actual;
  return stat(output, &expected) == 0 && fstatat(folder, where, &actual, 0) == 0 &&
         S_ISDIR(actual.st_mode) && expected.st_dev == actual.st_dev &&
         expected.st_ino == actual.st_ino;
}

/* All of `fd`'s bytes, read from its start, into a buffer of malloc. */
static char* ReadAll(int fd, size_t* size) {
  struct stat info;
  if (fstat(fd, &info) != 0) Fail("change_record_at_save: stat");
  char* bytes = malloc((size_t)info.st_size + 1);
  if (bytes == NULL) Fail("change_record_at_save: memory");
  size_t done = 0;
  while (done < (size_t)info.st_size) {
    const ssize_t got = pread(fd, bytes + done, (size_t)info.st_size - done, (off_t)done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) Fail("change_record_at_save: read");
    done += (size_t)got;
  }
  *size = done;
  return bytes;
}

static void WriteAll(int fd, const char* bytes, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t put = pwrite(fd, bytes + done, size - done, (off_t)done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) Fail("change_record_at_save: write");
    done += (size_t)put;
  }
}

/* Changes the record in place: the same inode holds the new bytes. */
static void ChangeInPlace(const char* record, const char* with, int same_size) {
  const int source = open(with, O_RDONLY | O_CLOEXEC);
  if (source < 0) Fail("change_record_at_save: CHANGE_WITH");
  size_t size;
  char* bytes = ReadAll(source, &size);
  close(source);
  const int fd = open(record, O_WRONLY | O_CLOEXEC);
  struct stat info;
  if (fd < 0 || fstat(fd, &info) != 0) Fail("change_record_at_save: CHANGE_RECORD");
  if (same_size ? size != (size_t)info.st_size : size >= (size_t)info.st_size) {
    fprintf(stderr, "change_record_at_save: %zu new bytes for a record of %lld in mode %s\n", size,
            (long long)info.st_size, same_size ? "same-size" : "shorter");
    _exit(99);
  }
  if (!same_size && ftruncate(fd, 0) != 0) Fail("change_record_at_save: truncate");
  WriteAll(fd, bytes, size);
  free(bytes);
  if (same_size) {
    const struct timespec times[2] = {{.tv_sec = 0, .tv_nsec = UTIME_OMIT},
                                      {.tv_sec = 1000000000, .tv_nsec = 0}};
    if (futimens(fd, times) != 0) Fail("change_record_at_save: futimens");
  }
  if (close(fd) != 0) Fail("change_record_at_save: close");
}

static void ChangeRecord(int unnamed) {
  const char* record = getenv("CHANGE_RECORD");
  const char* with = getenv("CHANGE_WITH");
  const char* mode = getenv("CHANGE_MODE");
  const char* marker = getenv("CHANGE_MARKER");
  if (with == NULL || mode == NULL || marker == NULL) {
    fprintf(stderr, "change_record_at_save: CHANGE_WITH, CHANGE_MODE and CHANGE_MARKER needed\n");
    _exit(99);
  }
  if (strcmp(mode, "shorter") == 0 || strcmp(mode, "same-size") == 0) {
    ChangeInPlace(record, with, strcmp(mode, "same-size") == 0);
  } else if (strcmp(mode, "replaced") == 0) {
    if (rename(with, record) != 0) Fail("change_record_at_save: rename");
  } else {
    fprintf(stderr, "change_record_at_save: unknown mode '%s'\n", mode);
    _exit(99);
  }
  const int fd = open(marker, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) Fail("change_record_at_save: CHANGE_MARKER");
  char line[256];
  const int length =
      snprintf(line, sizeof line, "%s\n%s\n", mode, unnamed ? "O_TMPFILE" : "O_CREAT");
  WriteAll(fd, line, (size_t)length);
  if (close(fd) != 0) Fail("change_record_at_save: CHANGE_MARKER");
}

/* Called after every open, with what it was asked and what it gave. */
static int Opened(int result, int folder, const char* path, int flags) {
  const int saved = errno;
  const char* record = getenv("CHANGE_RECORD");
  if (result >= 0 && record != NULL && !__atomic_load_n(&fired, __ATOMIC_ACQUIRE) &&
      MakesOutputFile(folder, path, flags, record) &&
      !__atomic_exchange_n(&fired, 1, __ATOMIC_ACQ_REL)) {
    ChangeRecord((flags & O_TMPFILE) == O_TMPFILE);
  }
  errno = saved;
  return result;
}

/* The mode argument is there only when the flags ask for one. */
#define MODE_OF(flags)                     \
  mode_t mode = 0;                         \
  if (__OPEN_NEEDS_MODE(flags)) {          \
    va_list arguments;                     \
    va_start(arguments, flags);            \
    mode = (mode_t)va_arg(arguments, int); \
    va_end(arguments);                     \
  }

typedef int (*OpenFunction)(const char*, int, ...);
typedef int (*OpenatFunction)(int, const char*, int, ...);

int open(const char* path, int flags, ...) {
  static OpenFunction real;
  if (real == NULL) real = (OpenFunction)dlsym(RTLD_NEXT, "open");
  MODE_OF(flags);
  return Opened(real(path, flags, mode), AT_FDCWD, path, flags);
}

int open64(const char* path, int flags, ...) {
  static OpenFunction real;
  if (real == NULL) real = (OpenFunction)dlsym(RTLD_NEXT, "open64");
  MODE_OF(flags);
  return Opened(real(path, flags, mode), AT_FDCWD, path, flags);
}

int openat(int folder, const char* path, int flags, ...) {
  static OpenatFunction real;
  if (real == NULL) real = (OpenatFunction)dlsym(RTLD_NEXT, "openat");
  MODE_OF(flags);
  return Opened(real(folder, path, flags, mode), folder, path, flags);
}

int openat64(int folder, const char* path, int flags, ...) {
  static OpenatFunction real;
  if (real == NULL) real = (OpenatFunction)dlsym(RTLD_NEXT, "openat64");
  MODE_OF(flags);
  return Opened(real(folder, path, flags, mode), folder, path, flags);
}
