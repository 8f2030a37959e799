#pragma once

// Starting programs in sessions of their own, and what their process trees hold in memory.

#include "bench/host/Common.h"

namespace dochost::bench {

inline pid_t Spawn(const std::vector<std::string>& argv, const Env& env, const fs::path& output) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  std::vector<std::string> envText;
  for (const auto& [name, value] : env) envText.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (std::string& entry : envText) envp.push_back(entry.data());
  envp.push_back(nullptr);

  const pid_t pid = fork();
  if (pid < 0) Fail("fork failed");
  if (pid == 0) {
    setsid();
    const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd >= 0) {
      dup2(fd, 1);
      dup2(fd, 2);
      close(fd);
    }
    execvpe(args[0], args.data(), envp.data());
    _exit(127);
  }
  return pid;
}

struct ProcStat {
  pid_t pid;
  pid_t ppid;
  pid_t session;
};

inline std::vector<ProcStat> AllProcesses() {
  std::vector<ProcStat> all;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit)) continue;
    std::ifstream in(entry.path() / "stat");
    std::string text;
    if (!std::getline(in, text)) continue;
    // "pid (comm) state ppid pgrp session ..."; comm may hold spaces and parentheses.
    const auto close = text.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(text.substr(close + 2));
    char state = 0;
    long ppid = 0, pgrp = 0, session = 0;
    rest >> state >> ppid >> pgrp >> session;
    all.push_back({static_cast<pid_t>(std::stol(name)), static_cast<pid_t>(ppid),
                   static_cast<pid_t>(session)});
  }
  return all;
}

// The process, its descendants and whatever else runs in its session (which it leads).
inline std::vector<pid_t> ProcessTree(pid_t root) {
  const std::vector<ProcStat> all = AllProcesses();
  std::set<pid_t> tree = {root};
  for (bool grown = true; grown;) {
    grown = false;
    for (const ProcStat& p : all)
      if ((tree.count(p.ppid) || p.session == root) && tree.insert(p.pid).second) grown = true;
  }
  return {tree.begin(), tree.end()};
}

struct Memory {
  double pssMb = 0;
  double rssMb = 0;
  // The tree's distinct physical pages: what PSS would be if no program outside the tree mapped
  // the same library pages (other engineers' browser engines lower PSS and USS, not this).
  double ownMb = 0;
  int processes = 0;
  std::string names;
};

// The number of distinct physical pages the processes have resident (from /proc/PID/pagemap,
// which gives page frame numbers to root only).
inline std::size_t DistinctPages(const std::vector<pid_t>& pids) {
  const std::uint64_t pageSize = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
  std::unordered_set<std::uint64_t> frames;
  std::vector<std::uint64_t> entries;
  for (const pid_t pid : pids) {
    const std::string base = "/proc/" + std::to_string(pid);
    const int pagemap = open((base + "/pagemap").c_str(), O_RDONLY);
    if (pagemap < 0) continue;
    std::ifstream smaps(base + "/smaps");
    std::string line;
    std::uint64_t start = 0, end = 0;
    while (std::getline(smaps, line)) {
      unsigned long long a = 0, b = 0;
      long kb = 0;
      if (std::sscanf(line.c_str(), "%llx-%llx ", &a, &b) == 2 && line.find('-') < 17) {
        start = a;
        end = b;
      } else if (std::sscanf(line.c_str(), "Rss: %ld kB", &kb) == 1 && kb > 0) {
        // Only mappings with resident pages are read.
        for (std::uint64_t page = start / pageSize; page < end / pageSize;) {
          const std::uint64_t count = std::min<std::uint64_t>(end / pageSize - page, 65536);
          entries.resize(count);
          const ssize_t got = pread(pagemap, entries.data(), count * 8, page * 8);
          if (got <= 0) break;
          for (std::size_t i = 0; i < static_cast<std::size_t>(got) / 8; ++i)
            if (entries[i] >> 63) frames.insert(entries[i] & ((std::uint64_t{1} << 55) - 1));
          page += count;
        }
      }
    }
    close(pagemap);
  }
  return frames.size();
}

inline Memory TreeMemory(pid_t root) {
  Memory memory;
  std::map<std::string, int> names;
  for (const pid_t pid : ProcessTree(root)) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    bool counted = false;
    while (std::getline(in, line)) {
      long kb = 0;
      if (std::sscanf(line.c_str(), "Pss: %ld kB", &kb) == 1) {
        memory.pssMb += kb / 1024.0;
        counted = true;
      } else if (std::sscanf(line.c_str(), "Rss: %ld kB", &kb) == 1) {
        memory.rssMb += kb / 1024.0;
      }
    }
    if (!counted) continue;
    ++memory.processes;
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    ++names[name];
  }
  memory.ownMb = static_cast<double>(DistinctPages(ProcessTree(root))) *
                 static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
  for (const auto& [name, count] : names)
    memory.names += (memory.names.empty() ? "" : ", ") + name + " ×" + std::to_string(count);
  return memory;
}

inline void KillTree(pid_t root) {
  for (int round = 0; round < 3; ++round) {
    const std::vector<pid_t> tree = ProcessTree(root);
    kill(-root, SIGKILL);
    for (const pid_t pid : tree) kill(pid, SIGKILL);
    SleepMs(20);
  }
  int status = 0;
  waitpid(root, &status, 0);
}

}  // namespace dochost::bench
