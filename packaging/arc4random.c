/* Stands in for the C library's arc4random and arc4random_buf (glibc 2.36) on older systems,
 * for the bundled libraries that use them (libevent, libcups): random bytes from the kernel,
 * as the C library's own do. Where the system's C library has them, the loader finds its own
 * first and this library is not used. */
#include <errno.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/random.h>

void arc4random_buf(void* buffer, size_t size) {
  unsigned char* at = buffer;
  while (size > 0) {
    const ssize_t got = getrandom(at, size, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      /* The kernel has no random source to give: nothing safe can be returned. */
      abort();
    }
    at += got;
    size -= (size_t)got;
  }
}

uint32_t arc4random(void) {
  uint32_t value;
  arc4random_buf(&value, sizeof value);
  return value;
}
