import { readDocx } from '../formats/docx-read';
import { readFileSync } from 'node:fs';
const bytes = new Uint8Array(readFileSync(process.argv[2]));
const times: number[] = [];
for (let i = 0; i < Number(process.argv[3] ?? 10); i++) {
  const t = performance.now();
  const r = readDocx(bytes);
  times.push(performance.now() - t);
  if (!r.ok) throw new Error(r.error);
}
console.log(times.map((t) => t.toFixed(1)).join(' '));
