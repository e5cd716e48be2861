'use strict';
// node minify.js IN OUT: the page's script IN written to OUT without its comments and
// with short local names (Debian's terser), so that the one-file page downloads small.
// Names the page's scripts share at their top level stay as they are.
const fs = require('fs');
const { minify } = require('terser');

(async () => {
  const [input, output] = process.argv.slice(2);
  const result = await minify(fs.readFileSync(input, 'utf8'), { compress: true, mangle: true });
  fs.writeFileSync(output, result.code);
})().catch((error) => {
  console.error(`minify: ${error.message}`);
  process.exit(1);
});
