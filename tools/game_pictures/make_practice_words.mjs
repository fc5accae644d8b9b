// node make_practice_words.mjs DICTIONARY OUTPUT: writes the practice page's full word list,
// front-coded, as a script that defines PRACTICE_WORDS_FULL (file pages cannot fetch files,
// but they can load scripts).
//
// Front coding: the words sorted, each written as one character "0" + n, n being how many
// leading letters it shares with the word before it (at most 15), then the rest of its
// letters. The page decodes it in practice.js (decodeWords).

import { readFileSync, writeFileSync } from "node:fs";

const [input, output] = process.argv.slice(2);
if (!input || !output) {
  console.error("usage: node make_practice_words.mjs DICTIONARY OUTPUT");
  process.exit(2);
}
const words = [...new Set(readFileSync(input, "latin1").split(/\r?\n/)
  .map((w) => w.trim().toLowerCase())
  .filter((w) => /^[a-z]{2,15}$/.test(w)))].sort();
let prev = "";
let coded = "";
for (const word of words) {
  let shared = 0;
  while (shared < prev.length && shared < word.length && prev[shared] === word[shared]) ++shared;
  coded += String.fromCharCode(48 + shared) + word.slice(shared);
  prev = word;
}
writeFileSync(output,
  "// Made by tools/game_pictures/make_practice_words.mjs from the program's word list: do not edit.\n" +
  "// " + words.length + " words, front-coded (see that script).\n" +
  "var PRACTICE_WORDS_FULL = \"" + coded + "\";\n");
console.log("practice words: " + words.length + " words, " + coded.length + " characters");
