// Processes of a program under measure: resident memory, and the processes it started
// (the web view's processes run inside a sandbox launcher).
import { readFileSync, readdirSync } from 'node:fs';

/** Resident memory of one process, in kB; 0 once it has ended. */
export function rssKb(pid) {
  try {
    return Number(/VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))[1]);
  } catch {
    return 0;
  }
}

/** Every process below pid, however deep. */
export function descendants(pid) {
  const out = [];
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (ppid === pid) out.push({ pid: Number(entry), name: stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')')) });
    } catch {
      // The process ended meanwhile.
    }
  }
  return out.flatMap((c) => [c, ...descendants(c.pid)]);
}

/** Resident memory of a process and all it started, in MB. */
export function treeRssMb(pid) {
  return [pid, ...descendants(pid).map((c) => c.pid)].reduce((sum, p) => sum + rssKb(p), 0) / 1024;
}

/** Processor time, user and system, that a process and all it started have used, in seconds. */
export function treeCpuSeconds(pid) {
  let ticks = 0;
  for (const p of [pid, ...descendants(pid).map((c) => c.pid)]) {
    try {
      const stat = readFileSync(`/proc/${p}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      // utime and stime, fields 14 and 15 of the line, in clock ticks of 1/100 s.
      ticks += Number(fields[11]) + Number(fields[12]);
    } catch {
      // The process ended meanwhile.
    }
  }
  return ticks / 100;
}
