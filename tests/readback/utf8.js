// Reads the batch runner's --utf8 outputs back with @sabaki/sgf as a reader
// that does not guess a charset sees them (its parser on the bytes taken as
// UTF-8, not its parseBuffer, which runs a detector), and compares each with the default output of the same
// record read as Shift-JIS: the same games, nodes, properties and values, but
// for CA, which every game's root must give as UTF-8.
//
//   node utf8.js DEFAULT_FOLDER UTF8_FOLDER
'use strict'

const fs = require('fs')
const path = require('path')
const iconv = require('iconv-lite')
const sgf = require('@sabaki/sgf')

// A file as a reader with no charset detector reads it: as UTF-8.
const readAsUtf8 = file => sgf.parse(fs.readFileSync(file).toString('utf8'))

function usage() {
  console.error('usage: node utf8.js DEFAULT_FOLDER UTF8_FOLDER')
  process.exit(2)
}

// The first place where two trees part, as a line of text; null when alike.
// CA is left out of both.
function difference(expected, actual, where) {
  const keys = node => Object.keys(node.data).filter(key => key !== 'CA').sort()
  const expectedKeys = keys(expected)
  const actualKeys = keys(actual)
  if (expectedKeys.join(' ') !== actualKeys.join(' ')) {
    return `${where}: properties ${expectedKeys.join(' ')} read as ${actualKeys.join(' ')}`
  }
  for (const key of expectedKeys) {
    const e = JSON.stringify(expected.data[key])
    const a = JSON.stringify(actual.data[key])
    if (e !== a) return `${where}: ${key} ${e.slice(0, 80)} read as ${a.slice(0, 80)}`
  }
  if (expected.children.length !== actual.children.length) {
    return `${where}: ${expected.children.length} children read as ${actual.children.length}`
  }
  for (let i = 0; i < expected.children.length; i++) {
    const found = difference(expected.children[i], actual.children[i], `${where}.${i}`)
    if (found) return found
  }
  return null
}

function compareGames(expected, actual) {
  if (expected.length !== actual.length) return `${expected.length} games read as ${actual.length}`
  for (let i = 0; i < expected.length; i++) {
    const ca = actual[i].data.CA
    if (!ca || ca.length !== 1 || ca[0] !== 'UTF-8') {
      return `game ${i + 1}: the root's CA is ${JSON.stringify(ca)}, not ["UTF-8"]`
    }
    const found = difference(expected[i], actual[i], `game ${i + 1}`)
    if (found) return found
  }
  return null
}

function main() {
  const [defaults, utf8] = process.argv.slice(2)
  if (!defaults || !utf8) usage()
  const names = fs.readdirSync(defaults).filter(name => name.endsWith('.sgf')).sort()
  let failures = 0
  let shiftJisMisread = 0
  for (const name of names) {
    const expected = sgf.parse(iconv.decode(fs.readFileSync(path.join(defaults, name)), 'cp932'))
    const actual = readAsUtf8(path.join(utf8, name))
    const found = compareGames(expected, actual)
    if (found) {
      console.error(`utf8: ${name}: ${found}`)
      failures++
    } else {
      console.log(`utf8: ${name}: ${expected.length} game(s), the same trees as the Shift-JIS output`)
    }
    // The same reader on the default output: where it holds Japanese, it does
    // not read the same trees, which is what --utf8 is for (and shows that
    // the comparison above can tell).
    // A parse error counts too: a "\" as a character's second byte before
    // "]" can leave a value open to the end.
    let misread
    try {
      misread = difference(expected[0], readAsUtf8(path.join(defaults, name))[0], 'game 1')
    } catch (error) {
      misread = `not read: ${error.message}`
    }
    if (misread) {
      shiftJisMisread++
      console.log(`utf8: ${name}: its default output, read the same way: ${misread.slice(0, 100)}`)
    }
  }
  if (names.length === 0) {
    console.error('utf8: no outputs to read')
    failures++
  }
  if (shiftJisMisread === 0) {
    console.error('utf8: every default output read the same without a charset: nothing was tested')
    failures++
  }
  console.log(`utf8: ${names.length - failures} of ${names.length} read back alike; ` +
              `${shiftJisMisread} default output(s) misread without --utf8`)
  process.exit(failures ? 1 : 0)
}

// charsets.js compares its trees the same way.
// Whether `bytes` are well-formed UTF-8.
function isUtf8(bytes) {
  try {
    new TextDecoder('utf-8', {fatal: true}).decode(bytes)
    return true
  } catch (error) {
    return false
  }
}

module.exports = {compareGames, isUtf8}

if (require.main === module) main()
