/* The physical limits the jobs are measured against.
 *
 *   msg_loop msg NAME1 NAME2 DIR...   every *.MSG file of each directory:
 *                                     open for reading and writing (as
 *                                     the twit filter must, like the
 *                                     BBS's own tools), read the 190-byte
 *                                     header, compare both names with the
 *                                     two twit names, close
 *   msg_loop scan NAME1 NAME2 DIR...  the same, and after each message the
 *                                     directory's scan mark TARNBEK.SCN
 *                                     rewritten with its number, as the
 *                                     twit filter must; at the end the mark
 *                                     removed, as /R does
 *   msg_loop size DIR                 every *.HDR file: open, size, close
 *   msg_loop mark DIR DAYS            every *.HDR file read in blocks of 402
 *                                     headers (each placed in memory as /D
 *                                     places it, at the same offset within
 *                                     a page as in the file); each header
 *                                     older than DAYS
 *                                     days and not Permanent gets Deleted,
 *                                     and each run of marked headers is
 *                                     written back whole with one write: the
 *                                     least a deletion by age can do
 *   msg_loop markj DIR DAYS JOURNAL   the same, and before each block's
 *                                     writes the marked headers named in
 *                                     JOURNAL with one appending write, as
 *                                     much as TARNBEK.UND takes (record,
 *                                     stamp, text start and length, status,
 *                                     both names): the least a deletion
 *                                     that can be undone can do
 */
#define _XOPEN_SOURCE 700
#include <dirent.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

static int EndsWith(const char* name, const char* ext) {
  size_t n = strlen(name), e = strlen(ext);
  return n > e && strcasecmp(name + n - e, ext) == 0;
}

static int Same(const char* field, const char* twit) {
  char name[36];
  size_t i = 0;
  for (; i < 35 && field[i]; ++i) {
    char ch = field[i];
    name[i] = ch >= 'a' && ch <= 'z' ? (char)(ch - 32) : ch;
  }
  name[i] = 0;
  return name[0] && strcmp(name, twit) == 0;
}

static int MsgLoop(const char* twit1, const char* twit2, const char* dirPath, int scanMark,
                   long* files) {
  DIR* dir = opendir(dirPath);
  if (!dir) return 0;
  int matches = 0, mark = -1;
  char path[4096], header[190];
  if (scanMark) {
    snprintf(path, sizeof path, "%s/TARNBEK.SCN", dirPath);
    mark = open(path, O_RDWR | O_CREAT, 0666);
  }
  struct dirent* entry;
  while ((entry = readdir(dir)) != NULL) {
    if (!EndsWith(entry->d_name, ".MSG")) continue;
    snprintf(path, sizeof path, "%s/%s", dirPath, entry->d_name);
    int fd = open(path, O_RDWR);
    if (fd < 0) continue;
    if (read(fd, header, sizeof header) == (ssize_t)sizeof header) {
      if (Same(header, twit1) || Same(header + 36, twit1) || Same(header, twit2) ||
          Same(header + 36, twit2)) {
        ++matches;
      }
    }
    close(fd);
    ++*files;
    if (mark >= 0) {
      char number[16];
      int n = snprintf(number, sizeof number, "%ld", strtol(entry->d_name, NULL, 10));
      if (pwrite(mark, number, (size_t)n, 0) != n) perror("TARNBEK.SCN");
    }
  }
  closedir(dir);
  if (mark >= 0) {
    close(mark);
    snprintf(path, sizeof path, "%s/TARNBEK.SCN", dirPath);
    unlink(path);
  }
  return matches;
}

static long SizeLoop(const char* dirPath, long* files) {
  DIR* dir = opendir(dirPath);
  if (!dir) return 0;
  long total = 0;
  char path[4096];
  struct dirent* entry;
  while ((entry = readdir(dir)) != NULL) {
    if (!EndsWith(entry->d_name, ".HDR")) continue;
    snprintf(path, sizeof path, "%s/%s", dirPath, entry->d_name);
    int fd = open(path, O_RDONLY);
    if (fd < 0) continue;
    struct stat st;
    if (fstat(fd, &st) == 0) total += (long)(st.st_size / 326);
    close(fd);
    ++*files;
  }
  closedir(dir);
  return total;
}

enum { kHeaderSize = 326, kBlock = 402, kDateStamp = 252, kStatus = 257 };

// One mark as the undo journal holds it: record, stamp, text start and
// length, status, the two names with their length bytes, no mail.
static size_t JournalEntry(unsigned char* out, long record, const unsigned char* h) {
  size_t n = 0, from = h[3] > 36 ? 36 : h[3], to = h[122 + 3] > 36 ? 36 : h[122 + 3];
  for (int i = 0; i < 4; ++i) out[n++] = (unsigned char)(record >> (8 * i));
  memcpy(out + n, h + kDateStamp, 4), n += 4;
  memcpy(out + n, h + 244, 4), n += 4;
  memcpy(out + n, h + 248, 2), n += 2;
  out[n++] = h[kStatus];
  out[n++] = (unsigned char)from;
  memcpy(out + n, h + 4, from), n += from;
  out[n++] = (unsigned char)to;
  memcpy(out + n, h + 122 + 4, to), n += to;
  out[n++] = 0;
  return n;
}

static long MarkLoop(const char* dirPath, long days, int journal, long* files) {
  DIR* dir = opendir(dirPath);
  if (!dir) return 0;
  const long limit = (long)time(NULL) - days * 86400;
  // Each block is read to where it lies at the same place within a page of
  // memory as within the file, so that every copy the system makes for a
  // read or a write is between pages that line up: its fastest copy.
  static unsigned char storage[kBlock * kHeaderSize + 2 * 4096];
  unsigned char* const page = storage + (4096 - (uintptr_t)storage % 4096) % 4096;
  unsigned char* block;
  static unsigned char entries[kBlock * 100];
  long marked = 0;
  char path[4096];
  struct dirent* entry;
  while ((entry = readdir(dir)) != NULL) {
    if (!EndsWith(entry->d_name, ".HDR")) continue;
    snprintf(path, sizeof path, "%s/%s", dirPath, entry->d_name);
    int fd = open(path, O_RDWR);
    if (fd < 0) continue;
    for (off_t at = 0;; at += (off_t)(kBlock * kHeaderSize)) {
      block = page + at % 4096;
      ssize_t got = pread(fd, block, kBlock * kHeaderSize, at);
      if (got < kHeaderSize) break;
      long n = got / kHeaderSize, run = -1;
      if (journal >= 0) {
        size_t used = 0;
        for (long i = 0; i < n; ++i) {
          unsigned char* h = block + i * kHeaderSize;
          uint32_t bits = (uint32_t)h[kDateStamp] | (uint32_t)h[kDateStamp + 1] << 8 |
                          (uint32_t)h[kDateStamp + 2] << 16 | (uint32_t)h[kDateStamp + 3] << 24;
          if ((long)(int32_t)bits < limit && !(h[kStatus] & 0x09))
            used += JournalEntry(entries + used, at / kHeaderSize + i, h);
        }
        if (used > 0 && write(journal, entries, used) != (ssize_t)used) perror("journal");
      }
      for (long i = 0; i <= n; ++i) {
        unsigned char* h = block + i * kHeaderSize;
        int old = 0;
        if (i < n) {
          uint32_t bits = (uint32_t)h[kDateStamp] | (uint32_t)h[kDateStamp + 1] << 8 |
                          (uint32_t)h[kDateStamp + 2] << 16 | (uint32_t)h[kDateStamp + 3] << 24;
          long stamp = (long)(int32_t)bits;
          old = stamp < limit && !(h[kStatus] & 0x08);
        }
        if (old) {
          h[kStatus] |= 0x01;
          ++marked;
          if (run < 0) run = i;
        } else if (run >= 0) {
          if (pwrite(fd, block + run * kHeaderSize, (size_t)(i - run) * kHeaderSize,
                     at + run * kHeaderSize) < 0) {
            perror(path);
          }
          run = -1;
        }
      }
    }
    close(fd);
    ++*files;
  }
  closedir(dir);
  return marked;
}

int main(int argc, char** argv) {
  long files = 0;
  if (argc >= 5 && (strcmp(argv[1], "msg") == 0 || strcmp(argv[1], "scan") == 0)) {
    int matches = 0, scan = strcmp(argv[1], "scan") == 0;
    for (int i = 4; i < argc; ++i) matches += MsgLoop(argv[2], argv[3], argv[i], scan, &files);
    printf("%ld messages, %d from or to a twit\n", files, matches);
    return 0;
  }
  if (argc == 3 && strcmp(argv[1], "size") == 0) {
    long headers = SizeLoop(argv[2], &files);
    printf("%ld header files, %ld headers\n", files, headers);
    return 0;
  }
  if ((argc == 4 && strcmp(argv[1], "mark") == 0) || (argc == 5 && strcmp(argv[1], "markj") == 0)) {
    int journal = argc == 5 ? open(argv[4], O_WRONLY | O_CREAT | O_APPEND, 0666) : -1;
    long marked = MarkLoop(argv[2], atol(argv[3]), journal, &files);
    if (journal >= 0) close(journal);
    printf("%ld header files, %ld headers marked\n", files, marked);
    return 0;
  }
  fprintf(stderr,
          "usage: %s msg|scan NAME1 NAME2 DIR... | size DIR | mark DIR DAYS | markj DIR DAYS "
          "JOURNAL\n",
          argv[0]);
  return 2;
}
