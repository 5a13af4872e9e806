/* Drops the files below the given directories from the page cache, without
 * root: every regular file is flushed (dirty pages cannot be dropped) and
 * then given up with posix_fadvise(POSIX_FADV_DONTNEED), so the next read
 * comes from the disk as it would for a nightly run.
 *
 *   drop_cache DIR...
 */
#define _XOPEN_SOURCE 700
#include <fcntl.h>
#include <ftw.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

static long dropped;

static int Drop(const char* path, const struct stat* st, int type, struct FTW* ftw) {
  (void)ftw;
  if (type != FTW_F || !S_ISREG(st->st_mode)) return 0;
  int fd = open(path, O_RDONLY);
  if (fd < 0) return 0;
  fdatasync(fd);
  posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  close(fd);
  ++dropped;
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: %s DIR...\n", argv[0]);
    return 2;
  }
  for (int i = 1; i < argc; ++i) {
    if (nftw(argv[i], Drop, 64, FTW_PHYS) != 0) {
      perror(argv[i]);
      return 1;
    }
  }
  fprintf(stderr, "dropped %ld files from the page cache\n", dropped);
  return 0;
}
