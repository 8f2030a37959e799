// The same queries through pagefind and MiniSearch, beside dochost's ranks: run by
// bench/search-quality.sh with the npm packages in a temporary folder, never in the repository.
//   node --expose-gc search-peers.mjs NODE_MODULES FOLDER QUERIES DOCHOST_RANKS TEXT WORK
// FOLDER is the manual, QUERIES its bench/search-queries-*.tsv, DOCHOST_RANKS and TEXT what
// search_quality wrote (ranks and figures; the text it indexes of each page, which MiniSearch
// indexes too), WORK a scratch folder for pagefind's index. Prints the side-by-side table.
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { fileURLToPath, pathToFileURL } from 'node:url';

const [modules, folder, queryFile, dochostRanks, textFile, work] = process.argv.slice(2);
const queries = readFileSync(queryFile, 'utf8').split('\n')
  .filter((line) => line && !line.startsWith('#'))
  .map((line) => { const [query, page, kind] = line.split('\t'); return { query, page, kind }; });

const percentile = (times, p) => {
  const sorted = [...times].sort((a, b) => a - b);
  return sorted[Math.floor(p * (sorted.length - 1))];
};
const rankOf = (pages, right) => pages.indexOf(right) + 1;

// dochost: ranks and figures as search_quality wrote them.
const dochost = { ranks: new Map() };
for (const line of readFileSync(dochostRanks, 'utf8').split('\n')) {
  const fields = line.split('\t');
  if (fields[0] === '#figures') {
    const [pages, build, added, peak, median, p99] = fields.slice(1).map(Number);
    Object.assign(dochost, { pages, build, added, peak, median, p99 });
  } else if (fields.length === 2) {
    dochost.ranks.set(fields[0], Number(fields[1]));
  }
}

// pagefind: its command line builds the index (time and peak memory from /usr/bin/time), its
// own search script answers in node, reading the index files from disk.
async function runPagefind() {
  const binary = `${modules}/@pagefind/linux-x64/bin/pagefind_extended`;
  const out = `${work}/pagefind`;
  const built = spawnSync('/usr/bin/time', ['-f', '%e %M', binary, '--site', folder,
    '--output-path', out, '--quiet'], { encoding: 'utf8' });
  const [seconds, peakKiB] = built.stderr.trim().split('\n').pop().split(' ').map(Number);
  globalThis.fetch = async (input) => {
    const url = typeof input === 'string' ? input : input.url ?? String(input);
    const body = await readFile(fileURLToPath(new URL(url)));
    const type = url.endsWith('.wasm') ? 'application/wasm' : 'application/octet-stream';
    return new Response(body, { status: 200, headers: { 'content-type': type } });
  };
  const pagefind = await import(pathToFileURL(`${out}/pagefind.js`).href);
  await pagefind.options({ basePath: pathToFileURL(`${out}/`).href });
  await pagefind.init();
  // Addresses come as the site's root (here the index's parent folder) plus the page's path.
  const root = new URL('..', pathToFileURL(`${out}/`)).pathname;
  const pageOf = (url) => {
    let path = decodeURIComponent(url.replace(/^\/?file:\/*/, '/').replace(/#.*$/, ''));
    if (path.startsWith(root)) path = path.slice(root.length);
    path = path.replace(/^\//, '');
    return path === '' || path.endsWith('/') ? `${path}index.html` : path;
  };
  const ranks = new Map();
  for (const { query, page } of queries) {
    const found = await pagefind.search(query);
    const pages = [];
    for (const result of found.results.slice(0, 100)) pages.push(pageOf((await result.data()).url));
    ranks.set(query, rankOf(pages, page));
  }
  // As a search box asks: the results and the first 20 with their excerpts.
  const times = [];
  for (let round = 0; round < 20; ++round) {
    for (const { query } of queries) {
      const start = performance.now();
      const found = await pagefind.search(query);
      await Promise.all(found.results.slice(0, 20).map((result) => result.data()));
      times.push(performance.now() - start);
    }
  }
  return { ranks, build: seconds * 1000, peak: peakKiB / 1024, median: percentile(times, 0.5),
    p99: percentile(times, 0.99) };
}

// MiniSearch with its fuzzy and prefix search, title and headings weighed above the text, over
// the text dochost indexes (so its build time is the indexing alone, without reading HTML).
function runMiniSearch() {
  const require = createRequire(`${modules}/`);
  const MiniSearch = require('minisearch');
  const documents = readFileSync(textFile, 'utf8').split('\n').filter(Boolean)
    .map((line, id) => ({ id, ...JSON.parse(line) }));
  globalThis.gc?.();
  const heapBefore = process.memoryUsage().heapUsed;
  const start = performance.now();
  const index = new MiniSearch({ fields: ['title', 'headings', 'body'], storeFields: ['page'] });
  index.addAll(documents);
  const build = performance.now() - start;
  globalThis.gc?.();
  const added = (process.memoryUsage().heapUsed - heapBefore) / 1048576;
  const options = { fuzzy: 0.2, prefix: true, boost: { title: 10, headings: 5 } };
  const ranks = new Map();
  for (const { query, page } of queries)
    ranks.set(query, rankOf(index.search(query, options).slice(0, 100).map((r) => r.page), page));
  const times = [];
  for (let round = 0; round < 20; ++round) {
    for (const { query } of queries) {
      const begin = performance.now();
      index.search(query, options).slice(0, 20);
      times.push(performance.now() - begin);
    }
  }
  return { ranks, build, added, peak: process.resourceUsage().maxRSS / 1024,
    median: percentile(times, 0.5), p99: percentile(times, 0.99) };
}

const pagefind = await runPagefind();
const minisearch = runMiniSearch();
const peers = [['dochost', dochost], ['pagefind', pagefind], ['MiniSearch', minisearch]];
const shown = (rank) => (rank ? String(rank) : '–');
console.log('| query | kind | right page | dochost | pagefind | MiniSearch |');
console.log('|---|---|---|---|---|---|');
for (const { query, kind, page } of queries)
  console.log(`| \`${query}\` | ${kind} | ${page} | ${peers.map(([, p]) => shown(p.ranks.get(query))).join(' | ')} |`);
const count = (peer, test, kind) =>
  queries.filter((q) => (!kind || q.kind === kind) && test(peer.ranks.get(q.query))).length;
const row = (label, value) => console.log(`| ${label} | ${peers.map(([, p]) => value(p)).join(' | ')} |`);
const misspelt = queries.filter((q) => q.kind === 'misspelling').length;
console.log(`\n| ${queries.length} queries, ${dochost.pages} pages | dochost | pagefind | MiniSearch |`);
console.log('|---|---|---|---|');
row('right page first', (p) => count(p, (r) => r === 1));
row('right page in the first three', (p) => count(p, (r) => r >= 1 && r <= 3));
row(`misspellings (${misspelt}): right page first`, (p) => count(p, (r) => r === 1, 'misspelling'));
row(`misspellings: in the first three`, (p) => count(p, (r) => r >= 1 && r <= 3, 'misspelling'));
row('index build, ms', (p) => p.build.toFixed(0));
row('memory, MB', (p) => (p === pagefind ? `${p.peak.toFixed(0)} peak (indexer)` :
  `${p.added.toFixed(1)} added, ${p.peak.toFixed(0)} process peak`));
row('query, median ms', (p) => p.median.toFixed(2));
row('query, 99th percentile ms', (p) => p.p99.toFixed(2));
