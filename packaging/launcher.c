/* The `dochost` the reader starts. It needs nothing of the system but the oldest symbol
 * versions of the C library, so that every 64-bit Linux system can run it, and it has no
 * constructors (an older C library does not run them for a program built against a newer
 * one). It asks the system's dynamic loader whether the system has the versions of the C
 * library and the C++ runtime that the program needs, without running the program; where one
 * is missing, or where the file in the program's place is no program the loader can start or
 * not dochost's, it says so in words, on standard error and, where the desktop has a dialog
 * tool, in a window. Otherwise it starts the program, dochost-runtime/dochost, through that
 * loader, which needs only to read it: the same start on every medium, with or without
 * execute bits. The program is given this file's path as its argument 0: the documentation
 * folder is where this file lies, also where the runtime folder is a link to a copy elsewhere.
 *
 * It runs when the system executes it (a double-click, ./dochost) and when the loader is
 * given it (sh autorun.sh, on a medium without execute bits). */
#define _GNU_SOURCE
#include <errno.h>
#include <fnmatch.h>
#include <gnu/libc-version.h>
#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

/* The x86-64 ABI's path of the dynamic loader, which the program names as its interpreter. */
static const char kLoader[] = "/lib64/ld-linux-x86-64.so.2";
static const char kProgram[] = "dochost-runtime/dochost";
/* The C library the program needs at least (package.sh measures it). The loader stops at the
 * first library it cannot find, before it checks versions: then this says whether the system
 * is too old. */
#ifndef DOCHOST_GLIBC_NEEDED
#define DOCHOST_GLIBC_NEEDED "2.34"
#endif
/* How the loader begins its reason for not loading a file. */
static const char kLoadError[] = "error while loading shared libraries: ";
/* How the loader lists the browser engine's library, which dochost's program links. */
static const char kEngineLine[] = "\tlibQt6WebEngineCore.so.6 => /";

/* Starts `program` (found on PATH) with `args`, and waits for it. False where it could not
 * run. */
static int run_from_path(const char* program, char* const args[]) {
  const char* path = getenv("PATH");
  char candidate[4096];
  const char* at = path ? path : "/usr/bin:/bin";
  while (*at) {
    const char* end = strchr(at, ':');
    const size_t length = end ? (size_t)(end - at) : strlen(at);
    if (length > 0 &&
        (size_t)snprintf(candidate, sizeof candidate, "%.*s/%s", (int)length, at, program) <
            sizeof candidate &&
        access(candidate, X_OK) == 0) {
      const pid_t child = fork();
      if (child < 0) return 0;
      if (child == 0) {
        /* The dialog tools' own warnings are not the reader's business. */
        if (!freopen("/dev/null", "w", stderr)) _exit(127);
        execv(candidate, args);
        _exit(127);
      }
      int status = 0;
      while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
      return WIFEXITED(status) && WEXITSTATUS(status) != 127;
    }
    if (!end) break;
    at = end + 1;
  }
  return 0;
}

/* One message, on standard error and in a window where a dialog tool exists. */
static void tell(const char* message) {
  fprintf(stderr, "%s\n", message);
  const char* x11 = getenv("DISPLAY");
  const char* wayland = getenv("WAYLAND_DISPLAY");
  if (!(x11 && *x11) && !(wayland && *wayland)) return;
  char* text = (char*)message;
  char* zenity[] = {"zenity", "--error", "--title=dochost", "--no-markup", "--text", text, NULL};
  char* kdialog[] = {"kdialog", "--title", "dochost", "--error", text, NULL};
  char* xmessage[] = {"xmessage", "-center", text, NULL};
  if (run_from_path("zenity", zenity)) return;
  if (run_from_path("kdialog", kdialog)) return;
  run_from_path("xmessage", xmessage);
}

/* This file's path: the file mapped where this code lies. The system's record of the process
 * (/proc/self/exe) names the loader where the loader was given this file. The mapping's link
 * in map_files names the file exactly; the list of mappings writes a newline within a name as
 * \012, as it writes those four characters themselves, so its name is taken only where it
 * holds neither. */
static int own_path(char* path, size_t size) {
  FILE* maps = fopen("/proc/self/maps", "re");
  if (!maps) return 0;
  const uintptr_t here = (uintptr_t)&own_path;
  char* line = NULL;
  size_t capacity = 0;
  int found = 0;
  while (!found && getline(&line, &capacity, maps) > 0) {
    unsigned long start = 0, end = 0;
    int name = 0;
    if (sscanf(line, "%lx-%lx %*s %*s %*s %*s %n", &start, &end, &name) < 2) continue;
    if (here < start || here >= end || name <= 0 || line[name] != '/') continue;
    char link[64];
    snprintf(link, sizeof link, "/proc/self/map_files/%lx-%lx", start, end);
    const ssize_t length = readlink(link, path, size);
    if (length > 0 && (size_t)length < size && path[0] == '/') {
      path[length] = '\0';
      found = 1;
      break;
    }
    line[strcspn(line, "\n")] = '\0';
    found = strstr(line + name, "\\012") == NULL &&
            (size_t)snprintf(path, size, "%s", line + name) < size;
    break;
  }
  free(line);
  fclose(maps);
  return found;
}

/* The length of the UTF-8 sequence at `text`, or 0 where none begins there (a byte of
 * another character set: a Latin-1 name). */
static size_t utf8_sequence(const unsigned char* text) {
  if (text[0] < 0x80) return 1;
  size_t length = text[0] >= 0xC2 && text[0] <= 0xDF   ? 2
                  : text[0] >= 0xE0 && text[0] <= 0xEF ? 3
                  : text[0] >= 0xF0 && text[0] <= 0xF4 ? 4
                                                       : 0;
  for (size_t i = 1; i < length; ++i)
    if ((text[i] & 0xC0) != 0x80) return 0;
  if ((text[0] == 0xE0 && text[1] < 0xA0) || (text[0] == 0xED && text[1] > 0x9F) ||
      (text[0] == 0xF0 && text[1] < 0x90) || (text[0] == 0xF4 && text[1] > 0x8F))
    return 0;
  return length;
}

/* Whether `text` is UTF-8 throughout; `shown` (as long) gets it with '?' for every byte that
 * is not. */
static int utf8_text(const char* text, char* shown) {
  int whole = 1;
  const unsigned char* at = (const unsigned char*)text;
  while (*at) {
    const size_t length = utf8_sequence(at);
    if (length == 0) {
      *shown++ = '?';
      ++at;
      whole = 0;
      continue;
    }
    memcpy(shown, at, length);
    shown += length;
    at += length;
  }
  *shown = '\0';
  return whole;
}

/* Whether the runtime folder's list of what it leaves to the system (system-libraries.txt: a
 * name or pattern a line, # for comments) holds `library`. */
static int left_to_system(const char* runtime, const char* library) {
  char list[PATH_MAX + 32];
  snprintf(list, sizeof list, "%s/system-libraries.txt", runtime);
  FILE* file = fopen(list, "re");
  if (!file) return 0;
  char* line = NULL;
  size_t capacity = 0;
  int found = 0;
  while (!found && getline(&line, &capacity, file) > 0) {
    line[strcspn(line, "\n")] = '\0';
    found = line[0] && line[0] != '#' && fnmatch(line, library, 0) == 0;
  }
  free(line);
  fclose(file);
  return found;
}

/* What the loader finds, listing the program without running it. */
struct listing {
  /* The versions (C library, C++ runtime) it reports missing, separated by spaces; a weak
   * version it reports is one the program can do without. */
  char missing[1024];
  /* A library it cannot find, where it names one. */
  int library_missing;
  char library[256];
  /* It found the browser engine's library the host links: the program is dochost's. */
  int engine_found;
  /* It could not read the file as a program (it did not end with status 0), and why. */
  int refused;
  char reason[512];
};

static void list_program(const char* program, struct listing* found) {
  memset(found, 0, sizeof *found);
  int output[2];
  if (pipe(output) != 0) return;
  const pid_t child = fork();
  if (child < 0) {
    close(output[0]);
    close(output[1]);
    return;
  }
  if (child == 0) {
    close(output[0]);
    dup2(output[1], STDOUT_FILENO);
    dup2(output[1], STDERR_FILENO);
    execl(kLoader, kLoader, "--list", program, (char*)NULL);
    _exit(127);
  }
  close(output[1]);
  FILE* listing = fdopen(output[0], "r");
  char* line = NULL;
  size_t capacity = 0;
  while (listing && getline(&line, &capacity, listing) > 0) {
    /* "PROGRAM: error while loading shared libraries: FILE: REASON": the reason. */
    const char* error = strstr(line, kLoadError);
    if (error && !found->reason[0]) {
      error += strlen(kLoadError);
      const char* reason = strstr(error, ": ");
      snprintf(found->reason, sizeof found->reason, "%s", reason ? reason + 2 : error);
      found->reason[strcspn(found->reason, "\n")] = '\0';
    }
    if (strstr(line, "=> not found")) found->library_missing = 1;
    const char* cannot = strstr(line, ": cannot open shared object file");
    if (error && cannot) {
      found->library_missing = 1;
      const char* name = error + strlen(kLoadError);
      snprintf(found->library, sizeof found->library, "%.*s", (int)(cannot - name), name);
    }
    if (strncmp(line, kEngineLine, strlen(kEngineLine)) == 0) found->engine_found = 1;
    if (strstr(line, "weak version")) continue;
    const char* version = strstr(line, "version `");
    if (!version) continue;
    version += strlen("version `");
    const char* end = strstr(version, "' not found");
    if (!end) continue;
    char name[64];
    if ((size_t)(end - version) >= sizeof name) continue;
    snprintf(name, sizeof name, "%.*s ", (int)(end - version), version);
    if (!strstr(found->missing, name) &&
        strlen(found->missing) + strlen(name) < sizeof found->missing)
      strcat(found->missing, name);
  }
  free(line);
  if (listing)
    fclose(listing);
  else
    close(output[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  found->refused = !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  if (WIFSIGNALED(status))
    snprintf(found->reason, sizeof found->reason, "the loader stopped reading it: %s",
             strsignal(WTERMSIG(status)));
}

int main(int argc, char** argv) {
  char launcher[PATH_MAX];
  char path[PATH_MAX + sizeof kProgram];
  if (!own_path(launcher, sizeof launcher)) {
    tell("dochost cannot start: it cannot find its own folder.");
    return 1;
  }
  strcpy(path, launcher);
  strcpy(strrchr(path, '/') + 1, kProgram);
  if (access(path, R_OK) != 0) {
    char message[sizeof path + 256];
    snprintf(message, sizeof message,
             "dochost cannot start: %s is missing or cannot be read.\n"
             "Copy dochost and the folder dochost-runtime beside it again from the original "
             "medium.",
             path);
    tell(message);
    return 1;
  }

  /* Qt, which the program is built on, names files by text and finds its parts (its
   * plugins) by the runtime folder's own name, links resolved: a name that is not UTF-8 (a
   * Latin-1 name from an older medium or archive) leaves it without them. The documentation
   * folder itself may have such a name. */
  char runtime[PATH_MAX];
  char resolved[PATH_MAX];
  snprintf(runtime, sizeof runtime, "%.*s", (int)(strrchr(path, '/') - path), path);
  char shown[PATH_MAX];
  if (realpath(runtime, resolved) && !utf8_text(resolved, shown)) {
    char message[sizeof shown + 1024];
    snprintf(message, sizeof message,
             "dochost cannot start: the path of its folder dochost-runtime, %s, is not UTF-8 "
             "text (\"?\" stands for what is not: a name from an older medium or archive, in "
             "Latin-1), and the libraries dochost is built on find their parts only under "
             "names that are text.\n"
             "Rename the folder, or copy it to one whose name has only UTF-8 characters. "
             "Opening index.htm in a web browser shows the pages without dochost.",
             shown);
    tell(message);
    return 1;
  }

  struct listing found;
  list_program(path, &found);
  if (!found.missing[0] && found.library_missing &&
      strverscmp(gnu_get_libc_version(), DOCHOST_GLIBC_NEEDED) < 0)
    snprintf(found.missing, sizeof found.missing, "GLIBC_%s ", DOCHOST_GLIBC_NEEDED);
  if (found.missing[0]) {
    char message[2048];
    snprintf(message, sizeof message,
             "dochost cannot start: this Linux system is older than it needs.\n"
             "It lacks these versions of the C library and the C++ runtime: %s(it has glibc "
             "%s).\n"
             "dochost needs Debian 12, Ubuntu 22.04, Linux Mint 21, RHEL 9 or a later system.\n"
             "Opening index.htm in a web browser shows the pages without dochost.",
             found.missing, gnu_get_libc_version());
    tell(message);
    return 1;
  }
  /* A library the folder leaves to the system; one of its own that is missing the loader
   * names when the program starts. */
  if (found.library[0] && left_to_system(runtime, found.library)) {
    char message[sizeof found.library + 1024];
    snprintf(message, sizeof message,
             "dochost cannot start: this system lacks the library %s, which dochost takes "
             "from the system (dochost-runtime/system-libraries.txt lists those).\n"
             "Install it with the system's package manager. Opening index.htm in a web browser "
             "shows the pages without dochost.",
             found.library);
    tell(message);
    return 1;
  }
  if (!found.library_missing && (found.refused || !found.engine_found)) {
    char message[sizeof path + 1024];
    if (found.refused)
      snprintf(message, sizeof message,
               "dochost cannot start: %s is not a program this system can run (%s).\n"
               "Copy dochost and the folder dochost-runtime beside it again from the original "
               "medium.",
               path, found.reason[0] ? found.reason : "the loader cannot read it");
    else
      snprintf(message, sizeof message,
               "dochost cannot start: %s is another program, not dochost's.\n"
               "Copy dochost and the folder dochost-runtime beside it again from the original "
               "medium.",
               path);
    tell(message);
    return 1;
  }

  /* The loader, this file's path as the program's argument 0, the program, then the reader's
   * arguments. */
  char** args = calloc((size_t)argc + 4, sizeof *args);
  if (!args) return 1;
  args[0] = (char*)kLoader;
  args[1] = (char*)"--argv0";
  args[2] = launcher;
  args[3] = path;
  for (int i = 1; i < argc; ++i) args[i + 3] = argv[i];
  execv(kLoader, args);
  char message[256];
  snprintf(message, sizeof message, "dochost cannot start: %s cannot be run (%s).", kLoader,
           strerror(errno));
  tell(message);
  return 1;
}
