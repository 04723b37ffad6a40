// Reads records in charsets other than UTF-8 with @sabaki/sgf as a reader
// that honours CA does (parseBuffer: it decodes a text with iconv-lite from
// the charset its CA property names), and the batch runner's --utf8 output of
// each as a reader that does not guess (its parser on the bytes taken as
// UTF-8). Both must give the same games: every node's properties and values
// alike, CA aside, and CA[UTF-8] in the root node of every game of the output
// (utf8.js compares them).
//
//   node charsets.js RECORD_FOLDER UTF8_OUTPUT_FOLDER UTF8_STDERR CONFIRMED
//
// Left out, each with a line saying why: a record the --utf8 run named on its
// standard error (UTF8_STDERR: it saved that output in the record's own
// bytes) where glibc's iconv agrees that the byte its line names begins no
// character of the charset it names (CONFIRMED: those lines, as run.sh
// checked them), one whose declared charset iconv-lite does not know, and one
// that parseBuffer cannot read. A record named on standard error that iconv
// reads at the named byte, or before it, fails.
//
// iconv-lite's "macintosh" is Mac OS Roman as it was before Mac OS 8.5: byte
// 0xDB is the currency sign there, where Apple's table since then and glibc's
// iconv have the euro sign. A record declaring macintosh is read with that one
// character changed back, and its line says so.
'use strict'

const fs = require('fs')
const path = require('path')
const iconv = require('iconv-lite')
const sgf = require('@sabaki/sgf')
const {compareGames, isUtf8} = require('./utf8')

const MINIMUM_COMPARED = 10
const NAMED = /^vantrel2sgf-batch: (.+): byte \d+ of the output begins no .+ character; saved as it is, not as UTF-8$/

function usage() {
  console.error('usage: node charsets.js RECORD_FOLDER UTF8_OUTPUT_FOLDER UTF8_STDERR CONFIRMED')
  process.exit(2)
}

// The records the --utf8 run saved in their own bytes, by the lines that
// name them: each record's line.
function namedOn(stderrFile) {
  const named = new Map()
  for (const line of fs.readFileSync(stderrFile, 'utf8').split('\n')) {
    const found = NAMED.exec(line)
    if (found) named.set(found[1], line)
  }
  return named
}

// The text of a record as far as finding its CA goes: UTF-16 where a
// byte-order mark or a zero byte among its first two says so, else each byte
// a character.
function textForDeclaration(bytes) {
  if (bytes[0] === 0xff && bytes[1] === 0xfe) return iconv.decode(bytes.subarray(2), 'utf16le')
  if (bytes[0] === 0xfe && bytes[1] === 0xff) return iconv.decode(bytes.subarray(2), 'utf16be')
  if (bytes.length > 1 && bytes[0] !== 0 && bytes[1] === 0) return iconv.decode(bytes, 'utf16le')
  if (bytes.length > 1 && bytes[0] === 0 && bytes[1] !== 0) return iconv.decode(bytes, 'utf16be')
  return bytes.toString('latin1')
}

// The value of the record's first CA property, as parseBuffer looks for it;
// null when it has none.
function declaredCharset(bytes) {
  let previous = null
  for (const token of sgf.tokenize(textForDeclaration(bytes))) {
    if (token.type === 'c_value_type' && previous && previous.type === 'prop_ident' && previous.value === 'CA') {
      return sgf.unescapeString(token.value.slice(1, -1))
    }
    previous = token
  }
  return null
}

// Every value of every node of `games` passed through `change`.
function changeValues(games, change) {
  const stack = [...games]
  while (stack.length) {
    const node = stack.pop()
    for (const key of Object.keys(node.data)) node.data[key] = node.data[key].map(change)
    stack.push(...node.children)
  }
}

const isMacintosh = charset => charset.replace(/[^A-Za-z]/g, '').toLowerCase() === 'macintosh'

function main() {
  const [records, outputs, stderrFile, confirmedFile] = process.argv.slice(2)
  if (!records || !outputs || !stderrFile || !confirmedFile) usage()
  const named = namedOn(stderrFile)
  const confirmed = namedOn(confirmedFile)
  const names = fs.readdirSync(records).filter(name => name.endsWith('.sgf')).sort()

  let compared = 0
  let skipped = 0
  let failures = 0
  const fail = (name, why) => {
    console.error(`charsets/sabaki: ${name}: FAILED: ${why}`)
    failures++
  }
  for (const name of names) {
    if (named.has(name)) {
      if (confirmed.get(name) === named.get(name)) {
        console.log(`charsets/sabaki: ${name}: skipped, named on the --utf8 run's standard error, ` +
                    'where iconv confirms the byte it names')
        skipped++
      } else {
        fail(name, `named on the --utf8 run's standard error ("${named.get(name)}"), but iconv ` +
                   'does not stop at that byte (run.sh says why)')
      }
      continue
    }
    const record = fs.readFileSync(path.join(records, name))
    const declared = declaredCharset(record)
    const as = declared === null ? 'no CA, charset guessed by parseBuffer' : `CA[${declared}]`
    if (declared !== null && !iconv.encodingExists(declared)) {
      console.log(`charsets/sabaki: ${name}: skipped, iconv-lite cannot decode ${as}`)
      skipped++
      continue
    }
    let expected
    try {
      expected = sgf.parseBuffer(record)
    } catch (error) {
      console.log(`charsets/sabaki: ${name}: skipped, parseBuffer cannot read the record (${as}): ${error.message}`)
      skipped++
      continue
    }
    let note = ''
    if (declared !== null && isMacintosh(declared)) {
      changeValues(expected, value => value.replace(/\u00a4/g, '\u20ac'))
      note = ', iconv-lite\'s U+00A4 for 0xDB read as U+20AC'
    }

    const outputFile = path.join(outputs, name)
    if (!fs.existsSync(outputFile)) {
      fail(name, 'no --utf8 output')
      continue
    }
    const output = fs.readFileSync(outputFile)
    if (!isUtf8(output)) {
      fail(name, 'the --utf8 output is not UTF-8, and standard error does not name it')
      continue
    }
    let actual
    try {
      actual = sgf.parse(output.toString('utf8'))
    } catch (error) {
      fail(name, `the --utf8 output does not parse: ${error.message}`)
      continue
    }
    const found = compareGames(expected, actual)
    if (found) {
      fail(name, `record (${as}) and --utf8 output differ: ${found}`)
    } else {
      compared++
      console.log(`charsets/sabaki: ${name}: ${as}${note}: ${expected.length} game(s), ` +
                  'the same trees as the --utf8 output read as UTF-8')
    }
  }
  if (compared < MINIMUM_COMPARED) {
    console.error(`charsets/sabaki: only ${compared} record(s) compared, fewer than ${MINIMUM_COMPARED}`)
    failures++
  }
  console.log(`charsets/sabaki: ${compared} record(s) read alike, ${skipped} skipped, ${failures} failure(s)`)
  process.exit(failures ? 1 : 0)
}

main()
