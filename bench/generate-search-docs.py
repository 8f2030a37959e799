#!/usr/bin/env python3
"""Writes a documentation set for the search benchmark: PAGES pages in en/, de/ and fr/
folders, about TARGET_MB of HTML in all, with the markup, navigation and words of a real
manual (Zipf-distributed vocabulary, accented words, headings, tables, code).

    generate-search-docs.py OUTPUT_FOLDER [PAGES] [TARGET_MB]
"""
import os
import random
import sys

out = sys.argv[1]
pages = int(sys.argv[2]) if len(sys.argv) > 2 else 5000
target = (float(sys.argv[3]) if len(sys.argv) > 3 else 50.0) * 1000 * 1000
rng = random.Random(7)

syllables = ["ka", "to", "re", "mi", "sen", "lo", "tra", "ver", "dan", "ex", "por", "qui",
             "ble", "ü", "é", "sta", "ri", "on", "gar", "fen", "ach", "mo", "ti", "ç", "ne"]
vocabulary = sorted({"".join(rng.choice(syllables) for _ in range(rng.randint(2, 4)))
                     for _ in range(30000)})
rng.shuffle(vocabulary)
weights = [1.0 / (rank + 1) for rank in range(len(vocabulary))]
cumulative = []
total = 0.0
for w in weights:
    total += w
    cumulative.append(total)


def words(n):
    return rng.choices(vocabulary, cum_weights=cumulative, k=n)


def sentence():
    w = words(rng.randint(6, 18))
    w[0] = w[0].capitalize()
    return " ".join(w) + "."


def paragraph():
    parts = []
    for _ in range(rng.randint(2, 6)):
        s = sentence()
        r = rng.random()
        w = s.split(" ")
        # Inline markup as manuals have it: terms, links to other pages, key names.
        for i in range(len(w)):
            r = rng.random()
            if r < 0.08:
                w[i] = f"<span class=\"term\" title=\"{w[i]}\">{w[i]}</span>"
            elif r < 0.14:
                w[i] = (f"<a class=\"xref\" href=\"page{rng.randrange(pages)}.htm#s{rng.randrange(9)}\">"
                        f"{w[i]}</a>")
            elif r < 0.17:
                w[i] = f"<code class=\"literal\">{w[i]}</code>"
        parts.append(" ".join(w))
    return ("<div class=\"section-body\">\n  <p class=\"para\">" + " ".join(parts) +
            "</p>\n</div>\n")


languages = ["en", "de", "fr"]
size_per_page = target / pages
written = 0
for index in range(pages):
    lang = languages[index % 3]
    folder = os.path.join(out, lang)
    os.makedirs(folder, exist_ok=True)
    title = " ".join(words(rng.randint(2, 5))).capitalize()
    head = (f"<!DOCTYPE html>\n<html lang=\"{lang}\">\n<head>\n<meta charset=\"utf-8\">\n"
            f"<title>{title}</title>\n<link rel=\"stylesheet\" href=\"../style.css\">\n"
            "<script src=\"../common.js\"></script>\n</head>\n<body>\n"
            "<nav class=\"toc\" aria-label=\"Contents\"><ul class=\"toc-list\">\n" +
            "".join(f"  <li class=\"toc-item level-{rng.randint(1, 3)}\">"
                    f"<a class=\"toc-link\" href=\"page{rng.randrange(pages)}.htm\">{w}</a></li>\n"
                    for w in words(24)) + "</ul></nav>\n<main class=\"content\" role=\"main\">\n"
            f"<h1>{title}</h1>\n")
    body = []
    length = len(head)
    while length < size_per_page - 200:
        r = rng.random()
        if r < 0.12:
            part = f"<h2 id=\"s{len(body)}\">{' '.join(words(rng.randint(1, 4))).capitalize()}</h2>\n"
        elif r < 0.18:
            part = "<table class=\"ratings\"><tr>" + "".join(
                f"<td>{w}</td>" for w in words(4)) + "</tr><tr>" + "".join(
                f"<td>{rng.randint(1, 999)}</td>" for _ in range(4)) + "</tr></table>\n"
        elif r < 0.22:
            part = f"<pre><code>{' '.join(words(6))} = {rng.randint(0, 100)};</code></pre>\n"
        elif r < 0.30:
            part = "<ul>" + "".join(f"<li>{sentence()}</li>" for _ in range(3)) + "</ul>\n"
        else:
            part = paragraph()
        body.append(part)
        length += len(part.encode())
    html = head + "".join(body) + "</main>\n<footer>© Example</footer>\n</body>\n</html>\n"
    with open(os.path.join(folder, f"page{index}.htm"), "w", encoding="utf-8") as f:
        f.write(html)
    written += len(html.encode())
print(f"{pages} pages, {written / 1e6:.1f} MB of HTML in {out}")
